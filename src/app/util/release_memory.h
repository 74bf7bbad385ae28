#pragma once

// Hands memory that is free again back to the system. The allocator keeps what the threads of
// a large search freed, so without this the program stays as large as its largest search.
void releaseFreedMemory();
