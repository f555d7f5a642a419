#pragma once

#include "valueeditor/AttributeModifications.h"

#include <memory>

class QWidget;

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::valueeditor::ui {

// The apply step of table edits in the program: a progress window titled with the request's
// title runs the modification on the job layer; afterSuccess runs on the UI thread when the
// server accepted it (the table reads the entry again there).
ApplyModifications progressApplier(QWidget *parent, std::shared_ptr<ldap::LDAPConnection> session,
                                   std::function<void(const ModificationRequest &)> afterSuccess = {});

} // namespace ombrel::valueeditor::ui
