#pragma once
// The source-text view: shows an imported text so that a new starting point
// can be marked with the mouse.

#include <QTextEdit>

class MyTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit MyTextView(QWidget *parent = nullptr);
};
