#include "Test3.h"

#include "samples/SampleSettings.h"

#include <QTextStream>
#include <QThread>

namespace ombrel::samples {

QList<QUrl> Test3::addresses(const QString &forumBase)
{
    QList<QUrl> urls;
    QString base = forumBase;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    for (int post = 19500; post <= 20999; ++post)
        urls.append(QUrl(base + QStringLiteral("forum/jforum.page?module=posts&action=delete&post_id=%1"
                                               "&start=0&log_description=reason&log_type=1")
                                    .arg(post)));
    return urls;
}

int Test3::run(QTextStream &out, int pauseMs)
{
    const QString base = SampleSettings::forumAddress();
    if (base.isEmpty()) {
        out << "No forum address is set (OMBREL_SAMPLE_FORUM_ADDRESS): nothing to open." << Qt::endl;
        return 1;
    }
    for (const QUrl &url : addresses(base)) {
        SampleSettings::openUrl(url);
        if (pauseMs > 0)
            QThread::msleep(ulong(pauseMs));
    }
    return 0;
}

} // namespace ombrel::samples
