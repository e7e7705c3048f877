#pragma once
// The prompt field of the main window (customise-mode prompt, file drop target).

#include <QLabel>

class MyTextField : public QLabel {
    Q_OBJECT
public:
    explicit MyTextField(QWidget *parent = nullptr);
};
