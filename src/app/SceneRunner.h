#pragma once

// Runs the scene words of a dry run (see Scene::read): from the launch switch "kolvexaScene" and
// from the test hook. A scene acts at once on the main thread; its delayed part (the check-in
// submitted after a pause, the dense day's replan) runs later and is never cancelled. Scenes of
// the hand-off window do nothing while that part isn't in the program.

#include "launch/SceneWord.h"

#include <QObject>

#include <chrono>

class AppServices;

// How long the delayed parts of scenes wait.
struct SceneDelays
{
    // Long enough to see the check-in prompt before it is answered.
    std::chrono::milliseconds checkIn { 8000 };
    // Long enough to see the crowded day before it is rearranged.
    std::chrono::milliseconds denseFollow { 2500 };
};

class SceneRunner : public QObject
{
    Q_OBJECT

public:
    explicit SceneRunner(AppServices &services, SceneDelays delays = {}, QObject *parent = nullptr);

    // Does nothing outside a dry run, and for a word that names no scene.
    void run(const QString &word);

private:
    void apply(const Scene::CheckIn &scene);
    void apply(const Scene::Progress &scene);
    void apply(const Scene::ToggleDone &scene);
    void apply(const Scene::StartNow &scene);
    void apply(const Scene::Settings &scene);
    void apply(const Scene::BugReport &scene);
    void apply(const Scene::SourceInfo &scene);
    void apply(const Scene::Dock &scene);
    void apply(const Scene::EventDetails &scene);
    void apply(const Scene::Dense &scene);
    void apply(const Scene::Empty &scene);
    void apply(const Scene::Sick &scene);
    void apply(const Scene::CloseLock &scene);
    void apply(const Scene::SimulateReturn &scene);
    void apply(const Scene::CheckInRitual &scene);
    void apply(const Scene::CheckoutRitual &scene);
    void apply(const Scene::CheckoutPreview &scene);
    void apply(const Scene::FeierabendPreview &scene);
    void apply(const Scene::BlockStart &scene);
    void apply(const Scene::OverdueList &scene);
    void apply(const Scene::Segment &scene);
    void apply(const Scene::Detail &scene);
    void apply(const Scene::PillOpen &scene);
    void apply(const Scene::NewReminder &scene);
    // The scenes whose part of the program doesn't exist yet.
    template<typename Absent> void apply(const Absent &) { }

    AppServices &m_services;
    SceneDelays m_delays;
};
