#pragma once

// The two export folders; the index is the kind's stored number.
enum class ExportFileKind { article = 0, image = 1 };
