#pragma once
// The keyboard layout the program types with: the desktop's layout service,
// the current layout's key translation and character map, the name and title
// the windows show, the layout watch and the desktop's keyboard settings.

#include "keyboard/LayoutMap.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class KeyboardLayouts;
class KeyTranslator;
class TypingEngine;

class KeyboardLayout {
public:
    // The engine is given the (still empty) layout at once and the current
    // one after every rebuild.
    KeyboardLayout(TypingEngine &engine, uint32_t keyboardType);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout &) = delete;
    KeyboardLayout &operator=(const KeyboardLayout &) = delete;

    // ---- the layout service -----------------------------------------------------------
    // The desktop's layouts, made on first use.
    KeyboardLayouts &service();
    // Tests give their own service (a layout of their choice, no X server).
    void setService(std::shared_ptr<KeyboardLayouts> service);
    // The state of Caps Lock as the service reads it; nothing without a
    // service or when it cannot tell.
    std::optional<bool> capsLockOn();

    // ---- the current layout -----------------------------------------------------------
    // The translation, the character map and the name follow the layout the
    // desktop uses now; the engine takes them.
    void rebuild(uint32_t keyboardType);
    // The character map of the last rebuild.
    const LayoutMap &map() const { return map_; }
    // The key translation of the last rebuild (empty before the first).
    KeyTranslate translate() const;
    // A map read right to left (or not) without a rebuild: tests set up a
    // line's direction with it.
    void setRightToLeft(bool rightToLeft) { map_.rightToLeft = rightToLeft; }

    // ---- names --------------------------------------------------------------------------
    // The name of the layout the keyboard was built for.
    const QString &currentName() const { return currentName_; }
    void setCurrentName(const QString &name) { currentName_ = name; }
    // The main window's title: "Language/Layout:" and the current name.  The
    // name and the title are read from the service when the window shows.
    const QString &title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }
    void readCurrentName();

    // ---- the layout watch ---------------------------------------------------------------
    // Whether there is a service to watch (the watch does not make one).
    bool watchable() const { return service_ != nullptr; }
    // What the watch sees: the name of the layout the desktop uses now, when
    // it is not the one the keyboard was built for (it becomes the offered
    // name); nothing when it is.  The name is looked up only when the
    // layout's identifier changed.
    std::optional<QString> watch();
    // The descriptor that becomes readable when the desktop tells of a change
    // of layout; -1 when only a look at every tick can tell (or nothing is
    // watched).
    int watchDescriptor() const;
    // The name the switch box offers.
    const QString &offeredName() const { return offeredName_; }
    void setOfferedName(const QString &name) { offeredName_ = name; }

    // ---- hardware and desktop settings --------------------------------------------------
    // The hardware keyboard type as the desktop tells it: the model's type,
    // else the answer the user gave the chooser before; or
    // KeyboardType::undetermined.
    uint32_t hardwareType() const;
    // Whether the model names the type (no answer of the user counts then).
    bool typeNamedByModel() const;
    // Keeps the user's answer for the next starts; false, with the reason,
    // when it could not be kept.
    bool rememberAnswer(uint32_t type, QString *error = nullptr) const;
    // Where the answer is kept (the user's configuration folder).
    QString answerPath() const;
    // Tests give the model's type, and where answers are kept (an empty path:
    // nowhere, no answer is known).
    void setHardwareType(std::function<uint32_t()> modelType)
    {
        hardwareType_ = std::move(modelType);
        answerPath_ = QString();
    }
    void setAnswerPath(const QString &path) { answerPath_ = path; }
    // Opens the desktop's keyboard-layout settings; false when it cannot.
    bool openSettings() const;
    void setSettingsOpener(std::function<bool()> open) { settingsOpener_ = std::move(open); }

private:
    void handToEngine(uint32_t keyboardType);

    TypingEngine &engine_;
    std::shared_ptr<KeyboardLayouts> service_;
    std::shared_ptr<KeyTranslator> translator_;
    LayoutMap map_;
    QString currentName_, offeredName_, title_;
    QString watchedIdentifier_, watchedName_;   // what the watch saw last
    std::function<uint32_t()> hardwareType_;
    std::optional<QString> answerPath_;   // unset: the standard place
    std::function<bool()> settingsOpener_;
};
