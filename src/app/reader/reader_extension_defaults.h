#pragma once

// Installs the reader's toolbar, image viewer, mark notes and marker menu into the reader's
// extension points; the composition root calls it once at start-up.
namespace ReaderExtensionDefaults {
void install();
}
