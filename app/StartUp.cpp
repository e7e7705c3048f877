// The start-up sequence: from the loaded interface to the keyboards' build
// (the stages around it are StartUpStages').

#include "app/Controller.h"
#include "app/startup/StartUpStages.h"

#include "platform/SettingsStore.h"
#include "widgets/Appearance.h"
#include "widgets/TickAnimation.h"

void Controller::startUp()
{
    // Every window takes the appearance's palette before the first one shows.
    Appearance::usePalette(Appearance::isDark());
    setUpInterface();
    settingsKeeper().loadSettings();
    startUpStages().beginStartUp();
    keyboardTypeChooser().detectKeyboardType();
    startUpStages().takeAppearance();
}

void Controller::keyboardTypeKnown()
{
    if (lifecycle().agreementAccepted()) {
        visualKeyboards().buildKeyboards();
        return;
    }
    // A new version: its agreement must be accepted first.
    settingsStore()->setString(QStringLiteral("VersionNumber"), QString());
    syncSettings();
    TickAnimation *animation = lifecycle().startAnimation(0.001, 1, {}, this);
    connect(animation, &TickAnimation::finished, startUpStages_.get(), &StartUpStages::showAgreementAfterFade,
            Qt::SingleShotConnection);
}

// The window's fade-in and the appearance's colours, for the operations still here.
