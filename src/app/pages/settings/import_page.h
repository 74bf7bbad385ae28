#pragma once

#include "util/task.h"

#include <QWidget>

class PrimaryButton;
class Textarea;

namespace LinkImport {
class Importer;
}

// "导入": the sources articles can be imported from; in this version links typed or pasted
// one a line.
class ImportPage : public QWidget
{
    Q_OBJECT
public:
    static Task<> open(QWidget *context);

    explicit ImportPage(QWidget *parent = nullptr);
};

// "批量导入链接": a text box for links, one a line, and the button that saves each new one as
// an article to be extracted later. The text stays as it was after an import.
class ImportFromLinkPage : public QWidget
{
    Q_OBJECT
public:
    static Task<> open(QWidget *context);

    explicit ImportFromLinkPage(QWidget *parent = nullptr);

    Textarea *field() const { return m_field; }
    PrimaryButton *importButton() const { return m_button; }
    LinkImport::Importer *importer() const { return m_importer; }

    // The button's run; a press while a run goes on is ignored.
    Task<> import();

private:
    Textarea *m_field;
    PrimaryButton *m_button;
    LinkImport::Importer *m_importer;
};
