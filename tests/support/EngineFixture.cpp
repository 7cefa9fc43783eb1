/*
 * Builds the parts in dependency order: the optional store, the state that uses it, the intake,
 * its actions, and then the engine that is handed them all. The callbacks capture the fixture
 * itself, so they read its texts, state and chooser when called rather than when built.
 * `storedExtras()` goes the other way, from the state through its file back to JSON.
 */
#include "EngineFixture.h"

#include "kit/EngineObjects.h"
#include "planner/TextLookup.h"

#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Ends at once with an empty list, which stands for a cancelled chooser.
QCoro::Task<QList<QUrl>> nothingChosen()
{
    co_return {};
}

} // namespace

EngineFixture::EngineFixture(const Options &options)
    : clock(options.now)
    , texts(options.locale)
{
    if (!folder.isValid())
        qFatal("no temporary folder for the state");
    AppState::Options stateOptions;
    stateOptions.attachments = AttachmentFiles { folder.filePath(u"attachments"_s) };
    UiTexts ui;
    ui.lookup = [this](const QString &key, const QVariantList &arguments) { return texts.L(key, arguments); };
    // Without `stored` the pointer stays null, and `storedExtras()` takes that as having no file
    // to read.
    if (options.stored)
        store = std::make_unique<JSONStore>(folder.filePath(u"state.json"_s));
    state
        = std::make_unique<AppState>(store.get(), clock, options.calendar, stateOptions, CoreTexts::germanDefault, ui);
    texts.setLanguage(u"en"_s);
    AttachmentIntake::Options intakeOptions;
    intakeOptions.files = stateOptions.attachments;
    intakeOptions.pastedImageName = [this] { return texts.L(u"attachment.pastedImage"_s); };
    intakeOptions.openUrl = [this](const QUrl &url) { opened.append(url); };
    // `chooseFiles` is looked up on each request, so a test can set it after construction.
    intakeOptions.chooseFiles = [this](bool images) { return chooseFiles ? chooseFiles(images) : nothingChosen(); };
    intakeOptions.fileUnder = [this](const QString &key, const Attachment &attachment) {
        state->updateExtras(key, [&attachment](ItemExtras &extras) { extras.attachments.append(attachment); });
    };
    intake = std::make_unique<AttachmentIntake>(intakeOptions, clock);
    actions = std::make_unique<AttachmentActions>(*intake);
    EngineObjects::of(engine).set(state.get()).set(&texts).set(&motion).set(actions.get());
    engine.addImportPath(u"qrc:/qt/qml"_s);
}

QJsonObject EngineFixture::storedExtras()
{
    if (!store)
        return {};
    // Saving comes first so that the file read below holds the current state.
    state->saveNow();
    QFile file(folder.filePath(u"state.json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(u"extras"_s).toObject();
}
