#pragma once

#include "model/reader_theme.h"
#include "pages/reader_appearance/theme_image_files.h"
#include "util/task.h"

#include <QList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLineEdit;
class QVBoxLayout;
class ThemeGridCell;

// Edits one reader theme, new or stored, as a working copy shown live: while it is open the
// application takes the theme's tone and the reader shows the working copy. It writes nothing
// to the database; the only files it writes or deletes are the pictures picked during the edit.
class EditReaderThemeDialog : public QWidget
{
    Q_OBJECT
public:
    enum class ColorField { Background, Block, Font, Link };
    // The order of the sides, as the padding cells are told apart.
    enum class Dir { Top, Bottom, Left, Right };

    // The edited theme, or none when the user cancelled. Both previews end before it yields.
    static Task<std::optional<ReaderTheme>> show(QWidget *context, ReaderTheme theme);
    using QWidget::show;

    explicit EditReaderThemeDialog(ReaderTheme theme, QWidget *parent = nullptr);

    const ReaderTheme &theme() const { return m_theme; }
    bool isCreation() const { return m_isCreation; }
    QLineEdit *nameField() const { return m_name; }
    QCheckBox *horizontalPagesBox() const { return m_horizontal; }
    ThemeGridCell *colorCell(ColorField field) const;
    ThemeGridCell *paddingCell(Dir side) const;
    QWidget *imageBlock() const { return m_imageBlock; }

    static qint64 paddingMaximum(Dir side);

    Task<> pickImage();
    void unsetImage();
    Task<> pickColor(ColorField field);
    Task<> editPadding(Dir side);
    Task<> showHelp();
    void save();
    void cancel();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void preview();
    void refresh();
    void rebuildImageBlock();
    QWidget *buildColorGrid();
    QWidget *buildPaddingGrid();

    ReaderTheme m_theme;
    bool m_isCreation;
    ThemeImageEdit m_images;
    QVBoxLayout *m_imageLayout = nullptr;
    QWidget *m_imageBlock = nullptr;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_horizontal = nullptr;
    QList<ThemeGridCell *> m_colorCells;
    QList<ThemeGridCell *> m_paddingCells;
};
