/*
 * Converts between day, hour, minute and second counts and one signed count of 100-nanosecond
 * units, prints platform facts and tries out random key generation. main runs the key step alone.
 * convertDDHHMMSS is static and returns its sum, whereas convertToDDHHMMSS also overwrites the
 * object's four fields.
 */
#include "TestTime.h"

#include <QDir>
#include <QLocale>
#include <QSysInfo>
#include <QTextStream>

#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>

#include <cmath>

namespace ombrel::samples {

void TestTime::generateAES128Key(QTextStream &out)
{
    unsigned char key[16];
    if (gnutls_rnd(GNUTLS_RND_KEY, key, sizeof key) != 0) {
        out << "Error: no random key could be made" << Qt::endl;
        return;
    }
    // gnutls_memset, unlike a plain memset, is not optimised away although key is not read again.
    gnutls_memset(key, 0, sizeof key);
    // Like a key object's text form: what it is, not what it holds.
    out << "AES secret key, 128 bits (RAW)" << Qt::endl;
}

qint64 TestTime::convertDDHHMMSS(QTextStream &out, int days, int hours, int minutes, int seconds)
{
    // One second is 10000000 units; 1 day, 2 hours, 3 minutes and 4 seconds add up to
    // 937840000000.
    const qint64 value = qint64(double(seconds) * 10000000.0) + qint64(double(minutes) * 600000000.0)
                         + qint64(double(hours) * 36000000000.0) + qint64(double(days) * 864000000000.0);
    out << "The value is : " << value << Qt::endl;
    return value;
}

void TestTime::convertToDDHHMMSS(QTextStream &out, qint64 value)
{
    // Each larger unit is taken out before the next is worked out: 950005000000 leaves 86005000000
    // after 1 day and 14005000000 after 2 hours, then gives 23 minutes and 20 seconds, the half
    // second dropped.
    const qint64 d = qint64(double(value) * 1e-7 / 86400);
    qint64 rest = value - d * 864000000000LL;
    const qint64 h = qint64(double(rest) * 1e-7 / 3600);
    rest -= h * 36000000000LL;
    const qint64 m = qint64(double(rest) * 1e-7 / 60);
    const qint64 s = qint64(double(rest - m * 600000000LL) * 1e-7);
    days = int(d);
    hours = int(h);
    minutes = int(m);
    seconds = int(s);
    out << "Days: " << days << " hours:" << hours << " minutes:" << minutes << " seconds: " << seconds << Qt::endl;
}

void TestTime::printSystemPropeties(QTextStream &out)
{
    out << "os.name:" << QSysInfo::productType() << '\n'
        << "os.version:" << QSysInfo::productVersion() << '\n'
        << "os.arch:" << QSysInfo::currentCpuArchitecture() << '\n'
        << "kernel.version:" << QSysInfo::kernelVersion() << '\n'
        << "qt.version:" << qVersion() << '\n'
        << "user.language:" << QLocale().name() << '\n'
        << "user.home:" << QDir::homePath() << Qt::endl;
}

int TestTime::main(QTextStream &out)
{
    generateAES128Key(out);
    return 0;
}

} // namespace ombrel::samples
