#pragma once

#include <QString>

// How an article opens. The icon is the Material icon's name.
struct ReaderMode {
    int value;
    const char *icon;

    bool operator==(const ReaderMode &other) const { return value == other.value; }

    // No content yet: the article must be extracted before it can be read.
    static const ReaderMode kNoContent;
    // The web page, in the external browser.
    static const ReaderMode kWebPage;
    // The stored content, in the reader.
    static const ReaderMode kReader;
};

inline constexpr ReaderMode ReaderMode::kNoContent{0, "font_download"};
inline constexpr ReaderMode ReaderMode::kWebPage{1, "video_label"};
inline constexpr ReaderMode ReaderMode::kReader{2, "chrome_reader_mode"};
