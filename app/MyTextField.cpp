#include "app/MyTextField.h"

MyTextField::MyTextField(QWidget *parent) : QLabel(parent) {}
