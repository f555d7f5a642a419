#include "PickerLevels.h"

#include "SearchResultTab.h"

#include "browser/OmbrelBrowser.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidgetItem>

namespace ombrel::search::ui {

using browser::LevelReader;
using singletons::ReadWriteFileSingleton;

bool PickerLevels::isRootDse(const QString &dn)
{
    return dn.isEmpty() || dn.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0;
}

QString PickerLevels::itemText(const QString &parentDn, const QString &childDn)
{
    return isRootDse(parentDn) ? childDn : LevelReader::displayName(childDn);
}

std::shared_ptr<LevelReader> PickerLevels::read(QObject *context, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                const QString &dn, int maxResults, Done done)
{
    auto reader = std::make_shared<LevelReader>(browser);
    LevelReader::Request request;
    request.base = dn;
    request.scope = 1;
    request.filter = QStringLiteral("(objectClass=*)");
    request.attributes = browser::OmbrelBrowser::subAttr;
    request.maxResults = maxResults;
    if (ReadWriteFileSingleton::getLdapPagedResultControlFlag() && !browser->checkIfEDirectory())
        request.pageSize = ReadWriteFileSingleton::getPageSizeLimit();
    const bool root = isRootDse(dn);
    // No progress window: a level of a picker window that is shown meanwhile and whose own
    // Cancel closes it; the reader is returned for the caller to cancel.
    util::runThenCallback(
        context,
        [reader, request, root] { return root ? reader->readNamingContexts(false) : reader->readLevel(request); },
        [done = std::move(done)](LevelReader::Result result) { done(result); });
    return reader;
}

void PickerLevels::showOutcome(const LevelReader::Result &result, QTreeWidgetItem *item, const QString &dn,
                               QLabel *status)
{
    QString text = SearchResultTab::countText(int(result.items.size()), false);
    bool red = false;
    if (result.sizeLimitAt) {
        const int count = *result.sizeLimitAt;
        item->setText(0, (isRootDse(dn) ? QStringLiteral("RootDSE") : LevelReader::displayName(dn))
                             + QStringLiteral(" (%1+)").arg(count));
        item->setForeground(0, ReadWriteFileSingleton::getSizeLimitColor());
        const int height = QApplication::font().pointSize() > 0 ? QApplication::font().pointSize() : 9;
        if (const auto font = ReadWriteFileSingleton::GetFontForSizeLimit(height))
            item->setFont(0, *font);
        item->setData(0, Qt::UserRole + 2, count);
        text = QStringLiteral("Displaying first %1 Items - Size Limit Exceeded").arg(count);
        red = true;
    }
    const std::optional<ldap::LDAPException> error =
        result.failure ? result.failure
                       : (result.readErrors.isEmpty() ? std::nullopt : std::optional(result.readErrors.first()));
    if (error) {
        QString message = error->getMessage();
        if (!error->getLDAPErrorMessage().isEmpty() && !message.contains(error->getLDAPErrorMessage()))
            message += QStringLiteral(": ") + error->getLDAPErrorMessage();
        text = QStringLiteral("Error Occured: ") + message;
        red = true;
    }
    status->setText(text);
    status->setStyleSheet(red ? QStringLiteral("color: red") : QString());
}

} // namespace ombrel::search::ui
