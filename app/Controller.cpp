#include "app/Controller.h"

#include "app/Application.h"
#include "app/Toolbar.h"
#include "engine/TypingEngine.h"
#include "engine/ZeroWidthSteps.h"
#include "platform/ClipboardWatch.h"
#include "text/Localization.h"
#include "platform/Paths.h"
#include "platform/OutputMute.h"
#include "text/Random.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"

#include <ctime>

namespace {
Controller *current = nullptr;
}

Controller *theController() { return current; }

Controller::Controller(QObject *parent) : QObject(parent)
{
    current = this;
    sounds_ = std::make_unique<Sounds>(settings);
    importedText_ = std::make_unique<ImportedText>(settings);
    theVersionNumber = QStringLiteral("%1 (%2)").arg(QStringLiteral(KLAVOLO_VERSION), QStringLiteral(KLAVOLO_BUILD_NUMBER));
    settings.countDown = 10;
    wasForcedToQuit = false;
    bullet = QString(QChar(0x2022));
    mayOpenFile = true;

    connect(this, &Controller::nextLineRequested, this, &Controller::startNextLine);
    connect(this, &Controller::closingAnimationRequested, this, &Controller::startClosingAnimation);
    Random::seed(uint32_t(std::time(nullptr)));

    jokerK = 49;
    settings.stringTerminator = 0;
    levelInc = ruleInc = 0;

    // The typing engine lives as long as the controller.  Zero-width
    // characters of a text get a space of their own while typed.
    typingEngine = std::make_shared<TypingEngine>();
    typingEngine->setAfterKeyHook(&ZeroWidthSteps::run);
    takeEngineLayout();

    statAccuFileName = Paths::supportFolder() + QStringLiteral("/statAccu");
    settings.font = FontValue{Fonts::proportional, 50.1};

    const TextStyle headerStyle{FontValue{Fonts::monospace, 17}, {}, {}};
    contentHeader.append(QStringLiteral("%1\n").arg(localized("NN  Speed   Training Content")), headerStyle);

    increments = Levels(TrainingLevels::levelCount);
    settings.currentLevels = TrainingLevels::factoryLevels();
    defaultLevels = settings.currentLevels;   // QList copies on write: the two never share a change

    registerFactorySettings();
    toolbar_ = std::make_unique<Toolbar>(*this, *settingsStore, settings, programState());

    // The folder for history and imports, with any missing parents: on a fresh
    // account ~/.local/share may not exist yet.
    Paths::createSupportFolder();
    pasteboard.clear();

    ClipboardWatch::follow(this, [this](bool hasText) { clipboardHasText = hasText; });
}

Controller::~Controller()
{
    for (Timer *t : {blinker.data(), housekeepingTimer.data()})
        if (t)
            t->invalidate();
    if (animation)
        animation->stop();
    if (current == this)
        current = nullptr;
}
