#pragma once

#include <QList>
#include <QUrl>

class QTextStream;

namespace ombrel::samples {

// Opens the delete page of a web forum's moderation for the posts 19500 to 20999, one after
// the other, in the default web browser. The forum's address is a setting (SampleSettings);
// without it the utility says so and ends with status 1.
class Test3
{
public:
    // The addresses it opens for a forum base address, in order.
    static QList<QUrl> addresses(const QString &forumBase);
    static int run(QTextStream &out, int pauseMs);
    static int main(QTextStream &out) { return run(out, 100); }
};

} // namespace ombrel::samples
