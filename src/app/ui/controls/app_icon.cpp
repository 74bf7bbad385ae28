/*
 * Loads the program's icon from the PNG in its Qt resources.
 */
#include "ui/controls/app_icon.h"

QIcon applicationIcon()
{
    return QIcon(QStringLiteral(":/icons/lanternquill.png"));
}
