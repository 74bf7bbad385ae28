#pragma once

#include "util/task.h"

#include <QWidget>

// "联系开发者": how to reach the maker, with buttons that copy each contact value or start an
// e-mail. It sends nothing itself.
class ContactPage : public QWidget
{
    Q_OBJECT
public:
    static Task<> open(QWidget *context);

    explicit ContactPage(QWidget *parent = nullptr);
};
