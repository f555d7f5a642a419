#include "util/LogCategories.h"

#include <QMutex>

#include <cstdio>

namespace ombrel::util {

Q_LOGGING_CATEGORY(lcLdap, "ombrel.ldap")
Q_LOGGING_CATEGORY(lcSettings, "ombrel.settings")
Q_LOGGING_CATEGORY(lcCert, "ombrel.cert")
Q_LOGGING_CATEGORY(lcAsn1, "ombrel.asn1")
Q_LOGGING_CATEGORY(lcLog, "ombrel.log")
Q_LOGGING_CATEGORY(lcUtil, "ombrel.util")
Q_LOGGING_CATEGORY(lcMessage, "ombrel.message")
// Only critical lines are on by default, and the category has none.
Q_LOGGING_CATEGORY(lcShown, "ombrel.shown", QtCriticalMsg)

namespace {

QtMessageHandler previousHandler = nullptr;

void consoleHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!context.category || qstrncmp(context.category, "ombrel.", 7) != 0) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    static QMutex mutex;
    const QByteArray line = message.toUtf8() + '\n';
    FILE *stream = (type == QtDebugMsg || type == QtInfoMsg) ? stdout : stderr;
    QMutexLocker locker(&mutex);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stream);
    std::fflush(stream);
}

} // namespace

QtMessageHandler installConsoleMessageHandler()
{
    QtMessageHandler previous = qInstallMessageHandler(consoleHandler);
    if (previous != consoleHandler)
        previousHandler = previous;
    return previous;
}

} // namespace ombrel::util
