#include "app/MyTextView.h"

MyTextView::MyTextView(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
}
