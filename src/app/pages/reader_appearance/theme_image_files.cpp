/*
 * Brings a picture from the user's disk into the picture folder and keeps a theme's path in step
 * with the files there. A picker yields the name and bytes, keep() checks and stores them and then
 * points the theme at the new file, and unset() and cancel() take it back. Whether a file may be
 * deleted is decided by comparing the theme's path with the one the edit began with.
 */
#include "pages/reader_appearance/theme_image_files.h"

#include "notices/toast.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "ui/overlays/file_dialog.h"
#include "util/clock.h"
#include "util/logger.h"
#include "util/save_to_file.h"
#include "util/user_error_text.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// None is treated by keep() as a folder that could not be created. A picture stored by keep()
// already has its mapped path in the theme and is mapped again on deletion, so a mapped path must
// lead to the same file.
std::optional<QString> actualPath(const QString &path)
{
    return CustomizeReaderThemeSettingProvider::getActuallyImagePath(path);
}

class FileDialogPicker : public ThemeImagePicker
{
public:
    Task<std::optional<PickedImage>> pick(QWidget *window) override
    {
        FileDialogRequest request;
        request.title = QStringLiteral("选择背景图");
        request.nameFilter = QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.webp)");
        const QStringList chosen = co_await chooseFiles(window, request);
        if (chosen.isEmpty())
            co_return std::nullopt;
        const QString path = chosen.constFirst();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            showToastError(QStringLiteral("读取图片失败：") + fileErrorText(file));
            co_return std::nullopt;
        }
        const PickedImage picked{.fileName = QFileInfo(path).fileName(), .bytes = file.readAll()};
        co_return picked;
    }
};

ThemeImagePicker *installedPicker = nullptr;

} // namespace

ThemeImagePicker *ThemeImagePicker::current()
{
    static FileDialogPicker dialog;
    return installedPicker ? installedPicker : &dialog;
}

void ThemeImagePicker::install(ThemeImagePicker *picker)
{
    installedPicker = picker;
}

bool ThemeImageEdit::decodes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The extension carries no weight here: PNG bytes in a file named .jpg pass.
    reader.setDecideFormatFromContent(true);
    // Decoded whole once, only as a check: the stored file is the user's own bytes.
    return !reader.read().isNull();
}

QString ThemeImageEdit::newImageName(const QString &extension)
{
    return QString::number(Clock::nowMs()) + u'.' + extension;
}

void ThemeImageEdit::removeFile(const QString &path)
{
    const std::optional<QString> file = actualPath(path);
    if (!file || !QFile::exists(*file))
        return;
    QFile picture(*file);
    if (!picture.remove())
        Logger::d(QStringLiteral("删除旧背景图片错误：") + picture.errorString());
}

bool ThemeImageEdit::keep(ReaderTheme &theme, const PickedImage &picked)
{
    if (!decodes(picked.bytes)) {
        showToastError(QStringLiteral("图片解码失败"));
        return false;
    }
    const std::optional<QString> target = actualPath(newImageName(QFileInfo(picked.fileName).suffix()));
    if (!target) {
        showToastError(QStringLiteral("保存背景图片失败：无法创建图片文件夹"));
        return false;
    }
    // Written and flushed before the theme names it: a failed write leaves the theme on the
    // picture it had, never on a file that is not there.
    if (const std::optional<QString> error = saveToFile(*target, picked.bytes)) {
        showToastError(QStringLiteral("保存背景图片失败：") + *error);
        return false;
    }
    // A second pick within the same millisecond has just replaced the edit's own file.
    if (theme.bgImageLocal != *target)
        mayShouldRemoveImage(theme);
    // Overwritten last, because the removal above reads the old path from the theme.
    theme.bgImageLocal = *target;
    return true;
}

void ThemeImageEdit::unset(ReaderTheme &theme)
{
    mayShouldRemoveImage(theme);
    theme.bgImageLocal.clear();
}

// After unset() the path is empty, so nothing is deleted and the initial path simply returns.
void ThemeImageEdit::cancel(ReaderTheme &theme)
{
    if (theme.bgImageLocal == m_initialPath)
        return;
    mayShouldRemoveImage(theme);
    theme.bgImageLocal = m_initialPath;
}

// Starting with A, picking B and then C deletes B; cancelling then deletes C and returns to A.
// Callers must run this before they change the path, or the old file stays behind on disk.
void ThemeImageEdit::mayShouldRemoveImage(const ReaderTheme &theme)
{
    if (!theme.bgImageLocal.isEmpty() && theme.bgImageLocal != m_initialPath)
        removeFile(theme.bgImageLocal);
}
