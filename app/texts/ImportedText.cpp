#include "app/texts/ImportedText.h"

#include "engine/TextEnd.h"
#include "engine/TypingEngine.h"
#include "platform/OutsideFile.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include <QFileInfo>

#include <utility>

ImportedText::ImportedText(SettingsChanges &settingsChanges)
    : settings_(settingsChanges.settings()), settingsChanges_(settingsChanges)
{
    // The loaded text to resume waits for the next line start.
    QObject::connect(&settingsChanges, &SettingsChanges::reloaded, &lifetime_,
                     [this] { resume(settings_.memoRTF, settings_.memoPos); });
}

template <typename Step>
auto ImportedText::withPlace(Step step)
{
    state_.theLevel = settings_.level;
    auto result = step(state_);
    settingsChanges_.set(Setting::level, state_.theLevel);
    keepPlace();
    return result;
}

void ImportedText::keepPlace()
{
    const QString &toResume = state_.fileName.isEmpty() ? state_.memoRTF : state_.fileName;
    if (toResume != settings_.memoRTF)
        settingsChanges_.set(Setting::memoRTF, toResume);
    if (state_.memoPos != settings_.memoPos)
        settingsChanges_.set(Setting::memoPos, state_.memoPos);
}

void ImportedText::resume(const QString &file, int32_t lineStart)
{
    state_.memoRTF = file;
    state_.memoPos = lineStart;
    keepPlace();
}

void ImportedText::resumeAfterRebuild()
{
    state_.memoRTF = state_.fileName;
    keepPlace();
}

void ImportedText::fileDropped(const QString &path)
{
    state_.fileName = path;
    keepPlace();
}

void ImportedText::pastedTextKeptIn(const QString &path)
{
    state_.fileName = path;
    keepPlace();
}

void ImportedText::clearContext()
{
    stringL_.clear();
    stringR_.clear();
}

void ImportedText::fileChosen(const QString &path)
{
    state_.fileName = path;
    state_.isWeb = false;
    keepPlace();
}

void ImportedText::fileOpenedWhileLaunching(const QString &path)
{
    state_.fileName = path;
    state_.fileInDock = true;
    keepPlace();
}

void ImportedText::noteFileText(const QString &path, const QString &lastImport)
{
    const QFileInfo file(path);
    if (!path.isEmpty() && file.absoluteFilePath() != QFileInfo(lastImport).absoluteFilePath())
        lastFileFolder_ = file.absolutePath();
}

void ImportedText::clipboardChosen()
{
    state_.isWeb = true;
    state_.memoPos = 0;
    keepPlace();
}

void ImportedText::chooseStart(int32_t position)
{
    state_.isFound = true;
    state_.memoPos = position;
    keepPlace();
}

TextImport::Outcome ImportedText::take(const QString &text, bool scrollingHorizontally)
{
    return withPlace([&](TextSource::State &s) { return TextImport::take(s, text, scrollingHorizontally); });
}

void ImportedText::takePasted(const QString &text, bool scrollingHorizontally)
{
    withPlace([&](TextSource::State &s) {
        TextImport::take(s, text, scrollingHorizontally);
        s.memoPos = 0;
        s.isFound = false;
        return 0;
    });
}

std::optional<QString> ImportedText::readRtfFile(const QString &path, QString *refusal)
{
    OutsideFile::Problem problem;
    const std::optional<QByteArray> bytes = OutsideFile::read(path, &problem);
    if (refusal)
        *refusal = problem.refused ? problem.reason : QString();
    if (!bytes)
        return std::nullopt;
    return TextSource::rtfText(*bytes);
}

TextSource::ReadText ImportedText::reader(Refusal *refused) const
{
    if (readTextFile_)
        return readTextFile_;
    return [refused](const QString &path) {
        QString reason;
        std::optional<QString> text = readRtfFile(path, &reason);
        if (refused && !reason.isEmpty())
            *refused = {path, reason};
        return text;
    };
}

QString ImportedText::readFile(const QString &path, QString *refusal) const
{
    Refusal refused;
    const QString text = path.isEmpty() ? QString() : reader(&refused)(path).value_or(QString());
    if (refusal)
        *refusal = refused.reason;
    return text;
}

TextSource::Outcome ImportedText::lineStart(Refusal *refused)
{
    const TextSource::Settings textSettings{settings_.repeatText, settings_.scrollingHorizontally};
    const TextSource::ReadText read = reader(refused);
    const TextSource::Outcome outcome =
        withPlace([&](TextSource::State &s) { return TextSource::lineStart(s, textSettings, read); });
    if (outcome.emptyStringL)
        stringL_.clear();
    return outcome;
}

TextLine::Result ImportedText::buildLine(LineRenderer &renderer, LevelModel::TrainingSet &set,
                                         const TextLine::Setup &setup)
{
    const TextLine::Result result =
        withPlace([&](TextSource::State &s) { return TextLine::build(renderer, s, joker_, set, setup); });
    if (!result.textFinished && result.rightContext)
        stringR_ = result.stringR;
    return result;
}

void ImportedText::lineFinished(const StyledText &finished, const FontValue &font, bool rightToLeft, bool repeatText)
{
    const bool textLine = typingTextLine();
    if (textLine && state_.doScrollingHorizontally && !rightToLeft)
        stringL_ = TextEnd::leftContext(finished, font);

    state_.isWeb = false;

    if (!repeatText && textLine)
        state_.repeatContents += TextEnd::mistypedWords(finished, TypingEngine::gray());
}

bool ImportedText::endAfterLastLine()
{
    if (!state_.lastString)
        return false;
    state_.lastString = false;
    state_.fileName.clear();
    state_.memoPos = 0;
    keepPlace();
    return true;
}

void ImportedText::giveUp()
{
    state_.drop = false;
    state_.lastString = false;
    state_.repeatContents.clear();
    state_.fileContents.clear();
}

void ImportedText::leaveForLevel()
{
    state_.memoPos = 0;
    state_.isWeb = false;
    state_.drop = false;
    state_.fileName.clear();
    keepPlace();
}

void ImportedText::abandon()
{
    state_.drop = false;
    state_.fileContents.clear();
    state_.repeatContents.clear();
    state_.lastString = false;
    state_.fileName.clear();
    state_.memoPos = 0;
    state_.filePos = 0;
    state_.fileEnd = 0;
    state_.isWeb = false;
    keepPlace();
}

ImportedText::PasteCommandState ImportedText::takePasteCommandState(PasteCommandState current)
{
    const PasteCommandState noted = pasteCommandState_.value_or(current);
    pasteCommandState_.reset();
    return noted;
}
