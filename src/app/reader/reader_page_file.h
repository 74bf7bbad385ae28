#pragma once

#include <QString>

// The reader page as the browser loads it: the installed page, with its content policy naming
// the local server's own port, written beside a copy of its script in the data folder. A
// saved article then reaches no other service on this machine.
namespace ReaderPageFile {
// Stands in the installed page's policy for the port.
inline constexpr char kPortPlaceholder[] = "LQ_SERVER_PORT";

// The page's path; the installed page itself, whose policy then admits no local server at
// all, when the copy cannot be written.
QString build(quint16 serverPort);
} // namespace ReaderPageFile
