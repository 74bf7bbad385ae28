#pragma once

// A file system layer for SQLite over the system's own, for connections that read a library
// side by side (a search's scan threads). Their pages come from one read-only mapping of the
// file that all of them share: a mapping per connection would count the library once per
// connection in the program's size, and reading through calls copies every page.
//
// Everything else (locking, the journal, writing) is the system layer's. A connection uses the
// mapping only while its page limit ("PRAGMA mmap_size") is above zero.
namespace SharedMappingVfs {

// The name to open a connection with, registered on first use; none where the system layer
// cannot carry it. Asked for by Database, after it has set the library up.
const char *name();

// Lets go of the mapped pages counted in the program's size. They stay in the system's file
// cache, and a later read maps them again. Any thread, at any time.
void releaseMappedPages();

} // namespace SharedMappingVfs
