#pragma once

#include <QString>

// How users reach the maker. The values belong to whoever deploys the program: each is a
// setting (preference "hosts.<name>") over a default kept here and in ServiceHosts.
namespace ContactInfo {

QString mailbox();
QString weChatID();
QString qqGroup();

// A new e-mail to the mailbox with an empty subject in the system's mail program; a toast
// says so when there is none.
void launchEmail();

} // namespace ContactInfo
