#pragma once

#include "reader/reader_extensions.h"

#include <QWidget>

class IconButtonWithText;

// Until the reader's own toolbar is installed (ReaderExtensions::setToolbarFactory): the
// side-column toggle and the search tool, on the toolbar's surface.
class StandInReaderToolbar : public QWidget
{
public:
    StandInReaderToolbar(ReaderToolbarInputs inputs, QWidget *parent = nullptr);

private:
    void refresh();

    ReaderToolbarInputs m_inputs;
    IconButtonWithText *m_sideToggle;
};
