#include "app/keyboards/KeyboardLayout.h"

#include "engine/TypingEngine.h"
#include "platform/KeyboardLayouts.h"
#include "platform/KeyboardSettings.h"
#include "platform/KeyboardType.h"
#include "text/Localization.h"

KeyboardLayout::KeyboardLayout(TypingEngine &engine, uint32_t keyboardType)
    : engine_(engine)
{
    handToEngine(keyboardType);
}

KeyboardLayout::~KeyboardLayout() = default;

KeyboardLayouts &KeyboardLayout::service()
{
    if (!service_)
        service_ = std::make_shared<KeyboardLayouts>();
    return *service_;
}

void KeyboardLayout::setService(std::shared_ptr<KeyboardLayouts> service) { service_ = std::move(service); }

std::optional<bool> KeyboardLayout::capsLockOn()
{
    return service_ ? service_->capsLockOn() : std::nullopt;
}

void KeyboardLayout::rebuild(uint32_t keyboardType)
{
    translator_ = service().translator();
    map_.rebuild(translate(), keyboardType);
    currentName_ = service_->layoutDisplayName();
    handToEngine(keyboardType);
}

KeyTranslate KeyboardLayout::translate() const
{
    return translator_ ? translator_->function() : KeyTranslate{};
}

void KeyboardLayout::readCurrentName()
{
    currentName_ = service().layoutDisplayName();
    title_ = QStringLiteral("%1 %2").arg(localized("Language/Layout:"), currentName_);
}

std::optional<QString> KeyboardLayout::watch()
{
    if (!service_)
        return std::nullopt;
    const QString identifier = service_->layoutIdentifier();
    if (identifier != watchedIdentifier_ || watchedName_.isNull()) {
        watchedIdentifier_ = identifier;
        watchedName_ = service_->layoutDisplayName();
    }
    if (watchedName_ == currentName_)
        return std::nullopt;
    offeredName_ = watchedName_;
    return offeredName_;
}

int KeyboardLayout::watchDescriptor() const
{
    return service_ ? service_->changeDescriptor() : -1;
}

uint32_t KeyboardLayout::hardwareType() const
{
    const uint32_t model = hardwareType_ ? hardwareType_() : KeyboardType::detect();
    if (model != KeyboardType::undetermined)
        return model;
    const QString path = answerPath();
    return path.isEmpty() ? KeyboardType::undetermined : KeyboardType::rememberedAnswer(path);
}

bool KeyboardLayout::typeNamedByModel() const
{
    return (hardwareType_ ? hardwareType_() : KeyboardType::detect()) != KeyboardType::undetermined;
}

QString KeyboardLayout::answerPath() const
{
    return answerPath_ ? *answerPath_ : KeyboardType::answerPath();
}

bool KeyboardLayout::rememberAnswer(uint32_t type, QString *error) const
{
    const QString path = answerPath();
    if (path.isEmpty())
        return true;   // a test that keeps no answers
    return KeyboardType::rememberAnswer(type, path, error);
}

bool KeyboardLayout::openSettings() const
{
    return settingsOpener_ ? settingsOpener_() : KeyboardSettings::open();
}

void KeyboardLayout::handToEngine(uint32_t keyboardType)
{
    engine_.setLayout(translate(), &map_, keyboardType);
}
