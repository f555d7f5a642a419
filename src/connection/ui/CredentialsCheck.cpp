#include "CredentialsCheck.h"

#include "ButtonOperation.h"

#include "connection/ConnectionDO.h"
#include "messagebox/Messages.h"
#include "progressmonitor/Job.h"
#include "progressmonitor/TestCredentials.h"
#include "progressmonitor/ui/WidgetResultButton.h"

#include <QAbstractButton>
#include <QIcon>

namespace ombrel::connection::ui {

using messagebox::Messages;

std::shared_ptr<progressmonitor::JobMonitor> CredentialsCheck::start(const Request &request)
{
    if (request.bindDN.isEmpty()) {
        Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Please enter BindDN"),
                                    QStringLiteral("BindDN (userDN) must be specified"));
        return nullptr;
    }
    if (request.password.isEmpty()) {
        Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Please enter Password"),
                                    QStringLiteral("Password must be specified"));
        return nullptr;
    }
    auto definition = request.definition();
    definition->setPassword(request.password);
    definition->setBindDN(request.bindDN);
    definition->setTimeout(QStringLiteral("20"));
    definition->setEntryCountLimit(QStringLiteral("10"));
    request.button->setIcon(QIcon());
    request.button->setText(QStringLiteral("Testing, Please wait.."));
    if (definition->getHostName().isEmpty())
        return nullptr;
    auto result = std::make_shared<progressmonitor::WidgetResultButton>(request.button, request.reason);
    auto operation = std::make_shared<progressmonitor::TestCredentials>(definition, result.get());
    if (request.failureText)
        operation->errorText = *request.failureText;
    const auto job = progressmonitor::Job::fromFunction(
        operation->name(), [operation, result](progressmonitor::JobMonitor &monitor) { operation->run(monitor); });
    return ButtonOperation::start(request.window, {request.button, nullptr, nullptr}, job,
                                  [operation, finished = request.finished] {
                                      if (finished)
                                          finished(operation->errorText);
                                  });
}

} // namespace ombrel::connection::ui
