#pragma once

#include "prefs/export_file_kind.h"
#include "prefs/pref_setting.h"

// Where exports go and how. The option records of the export services are built by
// SettingsProvider.
namespace ExportSettings {

// Read by the PDF export; no screen writes it.
inline const PrefSetting<QString> pdfExporter{QStringLiteral("exportOption.PDF.Exporter"), QString()};
// No defaults: the export folder manager supplies them.
inline const PrefSetting<QString> articleDirectory{QStringLiteral("exportDirectory"), QString()};
inline const PrefSetting<QString> imageDirectory{QStringLiteral("exportImageDirectory"), QString()};

inline const PrefSetting<QString> &directory(ExportFileKind kind)
{
    return kind == ExportFileKind::image ? imageDirectory : articleDirectory;
}

// The keys behind SettingsProvider's inBox and mark-note Markdown records, which notify once
// per update. The inBox address is stored protected (SecretProtection).
inline const PrefSetting<QString> inBoxApi{QStringLiteral("exportOptionInBoxNote.api"), QString(), PrefNotify::Never};
inline const PrefSetting<bool> inBoxIncludeTag{QStringLiteral("exportOptionInBoxNote.includeTag"), false, PrefNotify::Never};
inline const PrefSetting<bool> inBoxIncludeCategoryAsTag{QStringLiteral("exportOptionInBoxNote.includeCategoryAsTag"), false,
                                                         PrefNotify::Never};
inline const PrefSetting<QString> markdownTemplate{QStringLiteral("export.marknote.md.tpl"), QString(), PrefNotify::Never};
inline const PrefSetting<bool> markdownTemplateEnabled{QStringLiteral("export.marknote.md.tplEnabled"), false, PrefNotify::Never};
inline const PrefSetting<QString> markdownDelimiter{QStringLiteral("export.marknote.md.delimiter"), QString(), PrefNotify::Never};

} // namespace ExportSettings
