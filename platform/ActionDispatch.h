#pragma once
// Sends a named action ("toggleDrawer:") with its sender to a target object.
// Actions are public slots or Q_INVOKABLE methods taking one QObject* sender;
// the trailing colon of the action name is optional.

#include <QObject>

namespace ActionDispatch {

// The object that receives actions sent without a target (the controller).
void setDefaultTarget(QObject *target);
QObject *defaultTarget();

// Returns whether some method took the action.
bool sendAction(const char *action, QObject *target, QObject *sender);
inline bool sendAction(const char *action, QObject *sender) { return sendAction(action, nullptr, sender); }

// Whether `target` (or the default target) has a method that takes the action.
bool answers(const char *action, const QObject *target = nullptr);

// The method name that an action name stands for ("toggleDrawer:" -> "toggleDrawer").
QByteArray methodName(const char *action);

}
