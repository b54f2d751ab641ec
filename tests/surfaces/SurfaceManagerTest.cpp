// The surface manager: preset creation, cloning, erasing and switching (with
// the sources switched on, off and reset), the surfaces of the active preset,
// selection with its events and message, moving, the road of geometry events
// from surface through preset to manager, the "no active preset" paths (also
// after the presets were cleared), drawing the active preset, and the project
// operations' checks.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "LogLines.h"
#include "SurfaceTestSupport.h"
#include "ofFilePath.h"
#include "ofEvents.h"
#include "ofMessage.h"
#include "media/MediaServer.h"
#include "sources/FboSource.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::FboSource;
using ofx::velmora::GridWarpSurface;
using ofx::velmora::MediaServer;
using ofx::velmora::QuadSurface;
using ofx::velmora::SurfaceManager;
using ofx::velmora::SurfaceStack;
using ofx::velmora::TriangleSurface;
using velmora_test::warningLine;

using SurfaceManagerTest = SurfaceTest;

// --- Helpers ------------------------------------------------------------------

/// Everything the manager's five events carried, in order.
class ManagerEvents {
public:
    // Fields that do not apply to an event are given neutral values: index is -1 for a list event,
    // and vertices stays empty for the four events that carry an int. The sender is kept as a bare
    // address, meant for comparing with a known object and not for reading through.
    struct Heard {
        std::string event;
        int index;
        std::vector<Vec3> vertices;
        const void* sender;
    };
    std::vector<Heard> heard;

    // The listeners are registered under this object's address and the manager is held by
    // reference, so a recorder has to be declared after its manager and thus go first. Whatever
    // happened before construction is not in the list, which is why tests finish their preparatory
    // selections before making one.
    explicit ManagerEvents(SurfaceManager& manager) : manager(manager) {
        ofAddListener(manager.vertexChangedEvent, this, &ManagerEvents::onVertexChanged);
        ofAddListener(manager.verticesChangedEvent, this, &ManagerEvents::onVerticesChanged);
        ofAddListener(manager.surfaceSelectedEvent, this, &ManagerEvents::onSurfaceSelected);
        ofAddListener(manager.vertexSelectedEvent, this, &ManagerEvents::onVertexSelected);
        ofAddListener(manager.vertexUnselectedEvent, this, &ManagerEvents::onVertexUnselected);
    }
    ~ManagerEvents() {
        ofRemoveListener(manager.vertexChangedEvent, this, &ManagerEvents::onVertexChanged);
        ofRemoveListener(manager.verticesChangedEvent, this, &ManagerEvents::onVerticesChanged);
        ofRemoveListener(manager.surfaceSelectedEvent, this, &ManagerEvents::onSurfaceSelected);
        ofRemoveListener(manager.vertexSelectedEvent, this, &ManagerEvents::onVertexSelected);
        ofRemoveListener(manager.vertexUnselectedEvent, this, &ManagerEvents::onVertexUnselected);
    }
    // Copying is ruled out because a copy would have its own address, under which no listener was
    // registered, yet its destructor would try to remove five of them.
    ManagerEvents(const ManagerEvents&) = delete;
    ManagerEvents& operator=(const ManagerEvents&) = delete;

    /// "event index" for each int event, "verticesChanged" for the list.
    std::vector<std::string> summary() const {
        std::vector<std::string> lines;
        for (const Heard& h : heard) {
            // The -1 that list events carry is left out of the text. For example, selecting vertex
            // 2 gives "vertexSelected 2", while moving a whole surface gives plain
            // "verticesChanged".
            lines.push_back(h.event == "verticesChanged" ? h.event : h.event + " " + std::to_string(h.index));
        }
        return lines;
    }
    // Empties the record but leaves the listeners in place, so a test can discard the events of
    // its own setup and then check a single step.
    void forget() { heard.clear(); }

private:
    void record(const std::string& event, const void* sender, int index, const std::vector<Vec3>& vertices = {}) {
        heard.push_back(Heard{event, index, vertices, sender});
    }
    void onVertexChanged(const void* sender, int& i) { record("vertexChanged", sender, i); }
    // The vertices are copied into the record, so a later move of the surface does not change what
    // was noted here.
    void onVerticesChanged(const void* sender, std::vector<Vec3>& v) { record("verticesChanged", sender, -1, v); }
    void onSurfaceSelected(const void* sender, int& i) { record("surfaceSelected", sender, i); }
    void onVertexSelected(const void* sender, int& i) { record("vertexSelected", sender, i); }
    void onVertexUnselected(const void* sender, int& i) { record("vertexUnselected", sender, i); }

    SurfaceManager& manager;
};

using Lines = std::vector<std::string>;

/// The platform messages sent since the last `take` (or since construction).
class MessageLog {
public:
    MessageLog() {
        // The queue has to be emptied before the listener is added. In the other order, messages
        // sent by earlier code would be delivered to this log and be counted as the test's own.
        ofDispatchMessages(); // whatever earlier tests left queued
        ofAddListener(ofEvents().messageEvent, this, &MessageLog::onMessage);
    }
    ~MessageLog() { ofRemoveListener(ofEvents().messageEvent, this, &MessageLog::onMessage); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    Lines take() {
        // Messages wait in a queue until they are dispatched, so without this call the ones just
        // sent would be absent from the result. The swap with an empty list then leaves nothing
        // behind, and the next call returns newer messages alone.
        ofDispatchMessages();
        Lines taken;
        taken.swap(received);
        return taken;
    }

private:
    void onMessage(ofMessage& message) { received.push_back(message.message); }
    Lines received;
};

/// Records, in the order they happen, the geometry events of one level (a
/// surface, a preset or the manager): "<level> vertex <index>" or
/// "<level> vertices".
template <typename Owner>
class LevelRecorder {
public:
    // The parameters have the same names as the members. In the initialisers the name in
    // parentheses is the parameter, and in the body owner and priority are the parameters too. The
    // level parameter has been moved from by then, so the body must not use it.
    LevelRecorder(Owner& owner, std::string level, Lines& log, int priority)
        : owner(owner), level(std::move(level)), log(log), priority(priority) {
        ofAddListener(owner.verticesChangedEvent, this, &LevelRecorder::onVertices, priority);
        ofAddListener(owner.vertexChangedEvent, this, &LevelRecorder::onVertex, priority);
    }
    ~LevelRecorder() {
        // The removal is given the same priority as the registration, which is the reason the
        // priority is kept as a member.
        ofRemoveListener(owner.verticesChangedEvent, this, &LevelRecorder::onVertices, priority);
        ofRemoveListener(owner.vertexChangedEvent, this, &LevelRecorder::onVertex, priority);
    }
    LevelRecorder(const LevelRecorder&) = delete;
    LevelRecorder& operator=(const LevelRecorder&) = delete;

    // These hold the latest event alone. A single-vertex event updates the sender but leaves the
    // vertices as they were, so lastVertices means something only after a list event.
    std::vector<Vec3> lastVertices;
    const void* lastSender = nullptr;

private:
    void onVertices(const void* sender, std::vector<Vec3>& vertices) {
        log.push_back(level + " vertices");
        lastVertices = vertices;
        lastSender = sender;
    }
    void onVertex(const void* sender, int& index) {
        log.push_back(level + " vertex " + std::to_string(index));
        lastSender = sender;
    }

    Owner& owner;
    std::string level;
    // Held by reference so that recorders of several levels write to one list. That shared list is
    // what shows the order between levels, and separate lists could not. It must be declared
    // before the recorders that use it.
    Lines& log;
    int priority;
};

/// A loaded-looking source of any kind that counts its resets.
class CountingSource : public BaseSource {
public:
    // The tests declare these sources before the manager, so they are destroyed after the surfaces
    // that point to them.
    explicit CountingSource(int kind = SourceType::Image) { type = kind; }
    void reset() override { ++resets; }
    int resets = 0;
};

/// A host's generated source that counts its resets and notes whether its
/// frame buffer was bound during each.
class CountingGenerated : public FboSource {
public:
    CountingGenerated() { allocate(4, 4); }
    // Asks OpenGL for the current binding at the moment of the call. Zero is the window's own
    // frame buffer and any other value is a frame buffer object, so the count shows that one was
    // bound, though not which one.
    void reset() override {
        ++resets;
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (bound != 0) ++resetsWhileBound;
    }
    int resets = 0;
    int resetsWhileBound = 0;
};

/// A triangle that reports its destruction.
class WatchedTriangle : public TriangleSurface {
public:
    // Clears the caller's flag as well as keeping a reference to it, so one flag can serve several
    // rounds of a loop. The flag has to outlive the triangle, because the destructor writes to it.
    explicit WatchedTriangle(bool& destroyed) : destroyed(destroyed) { destroyed = false; }
    ~WatchedTriangle() override { destroyed = true; }

private:
    bool& destroyed;
};

/// A triangle with a right angle at (x, y) and legs of `size` pixels.
TriangleSurface* triangleAt(float x, float y, float size, BaseSource* source = nullptr) {
    // Returned as a bare pointer, to be handed at once to a manager or a preset. A test that takes
    // the surface out again by index, by pointer or by selection has to delete it itself.
    TriangleSurface* t = new TriangleSurface();
    // triangleAt(10, 20, 100) gives (10, 20), (110, 20) and (10, 120). A point lies inside when
    // its distances from the corner in x and y are not negative and add up to less than the size,
    // which is how the pixels in the drawing test were chosen.
    t->setVertices({Vec3(x, y, 0), Vec3(x + size, y, 0), Vec3(x, y + size, 0)});
    // Without a source argument the surface keeps the one it was constructed with, and setSource
    // is not called at all.
    if (source != nullptr) t->setSource(source);
    return t;
}

/// The preset's surfaces in stack order.
std::vector<BaseSurface*> surfacesOf(SurfaceStack* preset) { return preset->getSurfaces(); }

// --- Presets --------------------------------------------------------------------

TEST_F(SurfaceManagerTest, FirstCreatedPresetBecomesActiveAndASecondLeavesItActive) {
    SurfaceManager manager;
    EXPECT_EQ(manager.getNumPresets(), 0u);
    // With no presets the index and the size have neutral answers, -1 and 0, whereas the calls
    // that would have to return a preset throw.
    EXPECT_EQ(manager.getActivePresetIndex(), -1);
    EXPECT_EQ(manager.size(), 0);
    EXPECT_EQ(exceptionText([&] { manager.getActivePreset(); }),
              "SurfaceManager::getActivePreset: Can not getActivePreset. No active preset.");
    EXPECT_EQ(exceptionText([&] { manager.getPresetAt(0); }), "SurfaceManager::getPresetAt index out of bounds.");

    SurfaceStack* first = manager.createPreset();
    EXPECT_EQ(manager.getActivePresetIndex(), 0);
    EXPECT_EQ(manager.getActivePreset(), first);
    SurfaceStack* second = manager.createPreset();
    EXPECT_NE(second, first);
    EXPECT_EQ(manager.getNumPresets(), 2u);
    EXPECT_EQ(manager.getActivePresetIndex(), 0);
    EXPECT_EQ(manager.getActivePreset(), first);
    EXPECT_EQ(manager.getPresetAt(1), second);
    EXPECT_EQ(exceptionText([&] { manager.getPresetAt(2); }), "SurfaceManager::getPresetAt index out of bounds.");
}

TEST_F(SurfaceManagerTest, ClonedPresetBecomesActiveSharesSourcesAndIsHeardOnce) {
    CountingSource left, right;
    SurfaceManager manager;
    manager.cloneActivePreset();
    EXPECT_EQ(manager.getNumPresets(), 0u) << "nothing to clone without presets";

    SurfaceStack* original = manager.createPreset();
    manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 100, &left));
    manager.addSurface(triangleAt(200, 0, 100, &right));

    // The active preset is index 0 of two. The copy is appended behind both, so it gets index 2
    // and not 1, and it becomes active.
    manager.cloneActivePreset();
    ASSERT_EQ(manager.getNumPresets(), 3u);
    EXPECT_EQ(manager.getActivePresetIndex(), 2);
    SurfaceStack* copy = manager.getActivePreset();
    EXPECT_NE(copy, original);
    ASSERT_EQ(copy->size(), 2);
    // The surfaces are separate objects while their sources are shared. Each source is therefore
    // counted twice, once for the original triangle and once for its copy.
    EXPECT_NE(copy->at(0), original->at(0));
    EXPECT_EQ(copy->at(0)->getSource(), &left);
    EXPECT_EQ(copy->at(1)->getSource(), &right);
    EXPECT_EQ(left.referenceCount, 2);
    EXPECT_EQ(right.referenceCount, 2);
    EXPECT_FALSE(left.isActive()) << "cloning does not switch sources";
    EXPECT_EQ(left.resets, 0);

    ManagerEvents events(manager);
    // Moves a surface of the copy to show that the copy is connected to the manager. Exactly one
    // entry is expected: none would mean the copy was not subscribed, and two would mean it was
    // subscribed twice.
    copy->at(1)->moveBy(Vec3(5, 5, 0));
    ASSERT_EQ(events.summary(), Lines{"verticesChanged"});
    EXPECT_TRUE(sameVertices(events.heard[0].vertices, copy->at(1)->getVertices()));
}

TEST_F(SurfaceManagerTest, ErasingTheActivePresetMakesTheOneBelowActive) {
    struct Row {
        const char* name;
        int presets;
        int active;
        int activeAfter;          // index afterwards
        int formerIndexAfter;     // which former preset is active afterwards, -1 for a new one
    };
    // The index goes down by one but not below 0. Erasing index 2 of three leaves index 1 and the
    // former preset 1. Erasing index 0 of three leaves the index at 0, where the former preset 1
    // has moved down. Erasing the only preset puts a new empty one in its place.
    const Row rows[] = {
        {"the only preset", 1, 0, 0, -1},
        {"the first of three", 3, 0, 0, 1},
        {"the middle of three", 3, 1, 0, 0},
        {"the last of three", 3, 2, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool destroyed = false;
        {
            // The manager lives in an inner block so that its destructor has run by the time the
            // flag is checked a second time. The flag is declared outside because the triangle
            // writes to it during that destruction.
            SurfaceManager manager;
            std::vector<SurfaceStack*> former;
            for (int i = 0; i < row.presets; ++i) former.push_back(manager.createPreset());
            // Starting from index 0, this many steps reach the wanted index. Stepping does so
            // without switching any sources.
            for (int i = 0; i < row.active; ++i) manager.setNextPreset();
            ASSERT_EQ(manager.getActivePresetIndex(), row.active);
            WatchedTriangle* kept = new WatchedTriangle(destroyed);
            manager.addSurface(kept);

            manager.eraseActivePreset();
            // Erasing the only preset leaves a count of 1 because of the replacement. In the other
            // rows the count drops by one, from 3 to 2.
            EXPECT_EQ(manager.getNumPresets(), static_cast<unsigned int>(row.presets == 1 ? 1 : row.presets - 1));
            EXPECT_EQ(manager.getActivePresetIndex(), row.activeAfter);
            if (row.formerIndexAfter >= 0) {
                EXPECT_EQ(manager.getActivePreset(), former[static_cast<std::size_t>(row.formerIndexAfter)]);
            } else {
                EXPECT_NE(manager.getActivePreset(), former[0]) << "a new empty preset";
                EXPECT_EQ(manager.size(), 0);
            }
            EXPECT_FALSE(destroyed) << "the erased preset's surfaces are taken out, not deleted";
            // Reads the erased preset through the pointer saved earlier, so the preset object must
            // still exist after the erasure, emptied of its surfaces.
            EXPECT_EQ(former[static_cast<std::size_t>(row.active)]->size(), 0);
            kept->moveBy(Vec3(1, 1, 0)); // no longer subscribed: nothing may reach the manager
        }
        EXPECT_TRUE(destroyed) << "the manager deletes the erased preset's surfaces when it goes";
    }

    SurfaceManager empty;
    empty.eraseActivePreset();
    EXPECT_EQ(empty.getNumPresets(), 0u) << "nothing to erase without presets";
}

TEST_F(SurfaceManagerTest, SetPresetRefusesFewerThanTwoPresetsOrABadIndexAfterCallingIt) {
    struct Row {
        const char* name;
        int presets;
        unsigned int index;
        const char* thrown;
    };
    // The number of presets is checked before the index, so index 0 is refused with one preset
    // although that preset exists. Index 2 of two is the first one past the end, and 5 lies
    // further out.
    const Row rows[] = {
        {"no presets", 0, 0, "ofxVelmora: No presets to set."},
        {"one preset", 1, 0, "ofxVelmora: No presets to set."},
        {"two presets, index 2", 2, 2, "ofxVelmora: Preset index out of bounds."},
        {"two presets, index 5", 2, 5, "ofxVelmora: Preset index out of bounds."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SurfaceManager manager;
        for (int i = 0; i < row.presets; ++i) manager.createPreset();
        std::string thrown;
        // The exception is caught inside the capture, so the capture ends normally and both the
        // exception's text and the printed output can be compared.
        const std::string output =
            captureStdout([&] { thrown = exceptionText([&] { manager.setPreset(row.index); }); });
        EXPECT_EQ(thrown, row.thrown);
        // The line is printed before the checks, so a refused call prints it as well.
        EXPECT_EQ(output, "CALLED IT\n");
        EXPECT_EQ(manager.getActivePresetIndex(), row.presets == 0 ? -1 : 0);
    }
}

TEST_F(SurfaceManagerTest, SwitchingPresetsShowsOnlyTheNewPresetsSourcesAndResetsThem) {
    CountingSource onlyOld, shared, onlyNew;
    CountingGenerated oldGenerated, newGenerated;
    ASSERT_EQ(oldGenerated.getWidth(), 4) << "no frame buffer for the generated sources";
    SurfaceManager manager;
    manager.createPreset();
    SurfaceStack* second = manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 10, &onlyOld));
    manager.addSurface(triangleAt(0, 0, 10, &shared));
    manager.addSurface(triangleAt(0, 0, 10, &oldGenerated));
    // These go straight into the second preset, because addSurface would put them into the active
    // one, which is still the first.
    second->push_back(triangleAt(0, 0, 10, &shared));
    second->push_back(triangleAt(0, 0, 10, &newGenerated));
    second->push_back(triangleAt(0, 0, 10, &onlyNew));
    // Switches the first preset's sources on as the starting state. Otherwise finding them
    // inactive after the change would show nothing, since they would not have been active before
    // it.
    manager.setPresetSourcesActiveState(0, true);
    BaseSurface* selected = manager.selectSurface(1);
    manager.selectVertex(2);

    const std::string output = captureStdout([&] { manager.setPreset(1); });
    EXPECT_EQ(output, "CALLED IT\n");
    EXPECT_EQ(manager.getActivePresetIndex(), 1);
    EXPECT_EQ(manager.getActivePreset(), second);

    // Holds the source by reference, so the state is read when the check runs. The sources are
    // locals of the test and outlive each call.
    struct Expectation {
        const char* name;
        const BaseSource& source;
        bool active;
    };
    auto expectSources = [](std::initializer_list<Expectation> expectations) {
        for (const Expectation& e : expectations) {
            SCOPED_TRACE(e.name);
            EXPECT_EQ(e.source.isActive(), e.active);
        }
    };
    expectSources({{"only in the old preset", onlyOld, false},
                   {"in both", shared, true},
                   {"old generated", oldGenerated, false},
                   {"new generated", newGenerated, true},
                   {"only in the new preset", onlyNew, true}});
    EXPECT_EQ(onlyOld.resets, 0);
    // The shared source belongs to both presets. It must end up active, so switching off the old
    // preset's sources may not have the last word over switching on the new one's. It is also
    // reset just once.
    EXPECT_EQ(shared.resets, 1);
    EXPECT_EQ(onlyNew.resets, 1);
    EXPECT_EQ(oldGenerated.resets, 0);
    EXPECT_EQ(newGenerated.resets, 1);
    EXPECT_EQ(newGenerated.resetsWhileBound, 1) << "a generated source resets with its frame buffer bound";
    // Starts at -1 so that a query that writes nothing cannot be taken for the expected 0.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "and the frame buffer is unbound again";
    EXPECT_EQ(manager.getSelectedSurface(), selected) << "callers deselect; the switch does not";
    EXPECT_EQ(manager.getSelectedVertexIndex(), 2);

    // The counters go on from the first switch. The first preset's sources each gain one reset, so
    // the shared one goes from 1 to 2, while the sources used by the second preset alone stay at
    // 1, since leaving a preset does not reset them.
    captureStdout([&] { manager.setPreset(0); });
    expectSources({{"only in the old preset", onlyOld, true},
                   {"in both", shared, true},
                   {"old generated", oldGenerated, true},
                   {"new generated", newGenerated, false},
                   {"only in the new preset", onlyNew, false}});
    EXPECT_EQ(onlyOld.resets, 1);
    EXPECT_EQ(shared.resets, 2);
    EXPECT_EQ(oldGenerated.resets, 1);
    EXPECT_EQ(oldGenerated.resetsWhileBound, 1);
    EXPECT_EQ(newGenerated.resets, 1);
    EXPECT_EQ(onlyNew.resets, 1);
}

TEST_F(SurfaceManagerTest, NextPresetWrapsWithoutTouchingSources) {
    CountingSource source;
    SurfaceManager manager;
    manager.createPreset();
    manager.setNextPreset();
    EXPECT_EQ(manager.getActivePresetIndex(), 0) << "one preset: nothing to go to";

    // The source sits in preset 1, which becomes active on the first and on the last of the steps
    // below, so the checks at the end cover stepping onto it as well as away from it.
    manager.createPreset()->push_back(triangleAt(0, 0, 10, &source));
    manager.createPreset();
    // With three presets and a start at index 0, the steps go to 1 and 2, wrap to 0 and reach 1
    // again.
    const int expected[] = {1, 2, 0, 1};
    for (int index : expected) {
        manager.setNextPreset();
        EXPECT_EQ(manager.getActivePresetIndex(), index);
    }
    EXPECT_FALSE(source.isActive());
    EXPECT_EQ(source.resets, 0);
}

TEST_F(SurfaceManagerTest, ClearingPresetsDeletesEverySurfaceAndTheSelection) {
    bool firstDestroyed = false, secondDestroyed = false;
    SurfaceManager manager;
    manager.createPreset();
    SurfaceStack* second = manager.createPreset();
    manager.addSurface(new WatchedTriangle(firstDestroyed));
    // This triangle is in the preset that is not active, so its destruction shows that clearing
    // goes through all presets and not just the shown one.
    second->push_back(new WatchedTriangle(secondDestroyed));
    manager.selectSurface(0);
    manager.selectVertex(1);

    manager.clearPresets();
    EXPECT_TRUE(firstDestroyed);
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(manager.getSelectedSurface(), nullptr);
    EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
    EXPECT_EQ(manager.getNumPresets(), 0u);
    EXPECT_EQ(manager.getActivePresetIndex(), 0) << "the index stands until the next preset is made";
    EXPECT_EQ(second->size(), 0) << "the preset object itself stays usable";

    SurfaceStack* fresh = manager.createPreset();
    EXPECT_EQ(manager.getActivePresetIndex(), 0);
    EXPECT_EQ(manager.getActivePreset(), fresh);
}

// The same paths, whether no preset was ever made or the presets were cleared
// (which leaves the active index standing over an empty list).
TEST_F(SurfaceManagerTest, WithoutAnActivePresetEveryOperationTakesItsNoPresetPath) {
    // Each state brings a new manager to the point where it has no presets. The same rows of calls
    // are then run on both.
    struct State {
        const char* name;
        std::function<void(SurfaceManager&)> prepare;
    };
    const State states[] = {
        {"no preset made yet", [](SurfaceManager&) {}},
        {"presets cleared",
         [](SurfaceManager& m) {
             m.createPreset();
             m.createPreset();
             m.addSurface(triangleAt(0, 0, 100));
             // Selecting before clearing makes this state differ from the first one: the getters
             // below must report no selection although there was one.
             m.selectSurface(0);
             m.clearPresets();
         }},
    };
    // The action receives the manager and a surface that belongs to no preset, for the calls that
    // take a surface. The output is compared as a whole, so an empty string means that the call
    // must print nothing.
    struct Warned {
        const char* name;
        std::function<void(SurfaceManager&, BaseSurface&)> action;
        std::string output;
    };
    const std::string selectWarning =
        warningLine("SurfaceManager::selectSurface", "Can not select surface. No active preset.");
    const std::string removeWarning =
        warningLine("SurfaceManager::removeSurface", "Can not remove surface. No active preset.");
    // Two rows expect this text. With nothing selected, moveSelectionBy moves all surfaces, so its
    // warning is the one of moveAllSurfacesBy.
    const std::string moveWarning =
        warningLine("SurfaceManager::moveAllSurfacesBy", "Can not move surfaces. No active preset.");
    const Warned warnedRows[] = {
        {"removeSurface(0)", [](SurfaceManager& m, BaseSurface&) { m.removeSurface(0); }, removeWarning},
        {"removeSurface()", [](SurfaceManager& m, BaseSurface&) { m.removeSurface(); }, removeWarning},
        {"deleteSurface", [](SurfaceManager& m, BaseSurface& s) { m.deleteSurface(&s); },
         warningLine("SurfaceManager::deleteSurface", "Can not delete surface. No active preset.")},
        {"removeSelectedSurface", [](SurfaceManager& m, BaseSurface&) { m.removeSelectedSurface(); },
         warningLine("SurfaceManager::removeSelectedSurface", "Can not remove surface. No Active preset")},
        {"selectSurface(0)", [](SurfaceManager& m, BaseSurface&) { EXPECT_EQ(m.selectSurface(0), nullptr); },
         selectWarning},
        {"selectSurface(surface)",
         [](SurfaceManager& m, BaseSurface& s) { EXPECT_EQ(m.selectSurface(&s), nullptr); }, selectWarning},
        {"selectNextSurface", [](SurfaceManager& m, BaseSurface&) { EXPECT_EQ(m.selectNextSurface(), nullptr); },
         warningLine("SurfaceManager::selectNextSurface", "Can not select next surface. No active preset.")},
        {"selectPrevSurface", [](SurfaceManager& m, BaseSurface&) { EXPECT_EQ(m.selectPrevSurface(), nullptr); },
         warningLine("SurfaceManager::selectPrevSurface", "Can not select prev surface. No active preset.")},
        {"moveAllSurfacesBy", [](SurfaceManager& m, BaseSurface&) { m.moveAllSurfacesBy(Vec3(1, 1, 0)); },
         moveWarning},
        {"moveSelectionBy with nothing selected",
         [](SurfaceManager& m, BaseSurface&) { m.moveSelectionBy(Vec3(1, 1, 0)); }, moveWarning},
        {"draw", [](SurfaceManager& m, BaseSurface&) { m.draw(); }, ""},
        {"cloneActivePreset", [](SurfaceManager& m, BaseSurface&) { m.cloneActivePreset(); }, ""},
        {"eraseActivePreset", [](SurfaceManager& m, BaseSurface&) { m.eraseActivePreset(); }, ""},
        {"getters",
         [](SurfaceManager& m, BaseSurface&) {
             EXPECT_EQ(m.size(), 0);
             EXPECT_EQ(m.getSelectedSurfaceIndex(), -1);
             EXPECT_EQ(m.getSelectedSurface(), nullptr);
         },
         ""},
    };
    // These calls have a preset or a surface to return and no neutral value for it, so they throw
    // where the calls above warn and carry on.
    struct Thrown {
        const char* name;
        std::function<void(SurfaceManager&)> action;
        const char* text;
    };
    const Thrown thrownRows[] = {
        {"getSurface", [](SurfaceManager& m) { m.getSurface(0); }, "No active preset."},
        {"getActivePreset", [](SurfaceManager& m) { m.getActivePreset(); },
         "SurfaceManager::getActivePreset: Can not getActivePreset. No active preset."},
        {"getPresetAt", [](SurfaceManager& m) { m.getPresetAt(0); }, "SurfaceManager::getPresetAt index out of bounds."},
    };

    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        TriangleSurface stranger;
        SurfaceManager manager;
        state.prepare(manager);
        ManagerEvents events(manager);
        // Made after the state was prepared. The selection in the "presets cleared" state sends a
        // message, and the constructor drains it, so the check for no messages below concerns the
        // rows alone.
        MessageLog messages;
        for (const Warned& row : warnedRows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(captureStdout([&] { row.action(manager, stranger); }), row.output);
        }
        // All rows run on the same manager, one after another, so no action may leave a preset
        // behind. The count of 0 further down confirms it after the last row.
        for (const Thrown& row : thrownRows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(exceptionText([&] { row.action(manager); }), row.text);
        }

        // A refused surface stays with the caller, so a unique_ptr keeps it through the failed
        // call. It is released further down, when a preset exists that can take it.
        std::unique_ptr<TriangleSurface> notAdded(new TriangleSurface());
        EXPECT_EQ(captureStdout([&] { manager.addSurface(notAdded.get()); }),
                  warningLine("SurfaceManager::addSurface", "Can not add surface. No active preset."));
        EXPECT_EQ(manager.getNumPresets(), 0u);
        EXPECT_TRUE(pixelIs(50, 50, black)) << "nothing drawn";
        EXPECT_TRUE(events.heard.empty());
        EXPECT_TRUE(messages.take().empty());
        EXPECT_EQ(notAdded->verticesChangedEvent.size(), 0u) << "no preset subscribed to it";

        // The next preset made is the active one again.
        manager.createPreset();
        EXPECT_EQ(manager.getActivePresetIndex(), 0);
        manager.addSurface(notAdded.release());
        EXPECT_EQ(manager.size(), 1);
    }
}

// --- Surfaces of the active preset ------------------------------------------------

TEST_F(SurfaceManagerTest, RemovingByIndexPutsTheTopSurfaceInItsPlaceWithoutDeleting) {
    bool aDestroyed = false, bDestroyed = false, cDestroyed = false;
    SurfaceManager manager;
    // The pointer is kept to look at the preset's contents directly, beside what the manager
    // reports.
    SurfaceStack* preset = manager.createPreset();
    manager.removeSurface(0);
    manager.removeSurface();
    EXPECT_EQ(preset->size(), 0) << "an empty preset: nothing happens";

    BaseSurface* a = new WatchedTriangle(aDestroyed);
    BaseSurface* b = new WatchedTriangle(bDestroyed);
    BaseSurface* c = new WatchedTriangle(cDestroyed);
    manager.addSurface(a);
    manager.addSurface(b);
    manager.addSurface(c);
    manager.selectSurface(1);
    manager.selectVertex(1);

    // The two bad indexes give different texts: one past the end is reported as a surface index, a
    // negative one as a SurfaceStack index. In both cases the order of the surfaces has to be
    // unchanged.
    EXPECT_EQ(exceptionText([&] { manager.removeSurface(3); }), "Surface index out of bounds.");
    EXPECT_EQ(exceptionText([&] { manager.removeSurface(-1); }), "SurfaceStack index out of bounds");
    EXPECT_EQ(surfacesOf(preset), (std::vector<BaseSurface*>{a, b, c})) << "a bad index changes nothing";

    // The last surface takes the freed place, so {a, b, c} becomes {c, b} and not {b, c}. The
    // drawing order of the remaining surfaces changes with it.
    manager.removeSurface(0);
    std::unique_ptr<BaseSurface> removed(a); // the caller's now
    EXPECT_EQ(surfacesOf(preset), (std::vector<BaseSurface*>{c, b}));
    EXPECT_FALSE(aDestroyed);
    // The selected surface was b, which is still in the preset. Removing another one by index
    // drops the surface selection all the same.
    EXPECT_EQ(manager.getSelectedSurface(), nullptr);
    EXPECT_EQ(manager.getSelectedVertexIndex(), 1) << "only the surface is forgotten";

    // Without an index the top surface is meant, which is now b. This form also deletes it, unlike
    // the one with an index, so the test keeps no owner for b.
    manager.removeSurface();
    EXPECT_TRUE(bDestroyed) << "the top surface is deleted";
    EXPECT_EQ(surfacesOf(preset), (std::vector<BaseSurface*>{c}));
    EXPECT_FALSE(cDestroyed);
}

TEST_F(SurfaceManagerTest, DeleteSurfaceTakesItOutAndClearsTheSelectionWhenItWasSelected) {
    struct Row {
        const char* name;
        int selected;   // index selected before, -1 for none
        int taken;      // index taken out, -1 for a surface not in the preset
        bool selectionCleared;
    };
    const Row rows[] = {
        {"the selected surface", 1, 1, true},
        {"another surface", 0, 1, false},
        {"a surface not in the preset", 0, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TriangleSurface stranger;
        // Declared before the manager and so destroyed after it. The surface taken out is thus
        // still alive while the manager is being destroyed.
        std::unique_ptr<BaseSurface> takenOut;
        SurfaceManager manager;
        SurfaceStack* preset = manager.createPreset();
        for (int i = 0; i < 3; ++i) manager.addSurface(triangleAt(i * 10.0f, 0, 100));
        const std::vector<BaseSurface*> before = surfacesOf(preset);
        manager.selectSurface(row.selected);
        manager.selectVertex(2);
        BaseSurface* target = row.taken >= 0 ? before[static_cast<std::size_t>(row.taken)] : &stranger;
        ManagerEvents events(manager);

        manager.deleteSurface(target);
        // deleteSurface takes the surface out of the preset but leaves the object alive, so the
        // test becomes its owner. In the row with the stranger nothing was taken out, and the
        // stranger is a local that must not be owned here.
        if (row.taken >= 0) takenOut.reset(target);
        std::vector<BaseSurface*> expected = before;
        // The others keep their order here: taking index 1 out of {a, b, c} leaves {a, c}.
        // Removing by index behaves differently and moves the top surface into the gap.
        if (row.taken >= 0) expected.erase(expected.begin() + row.taken);
        EXPECT_EQ(surfacesOf(preset), expected);
        if (row.selectionCleared) {
            EXPECT_EQ(manager.getSelectedSurface(), nullptr);
            EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
        } else {
            EXPECT_EQ(manager.getSelectedSurface(), before[static_cast<std::size_t>(row.selected)]);
            EXPECT_EQ(manager.getSelectedVertexIndex(), 2);
        }
        EXPECT_TRUE(events.heard.empty()) << "no event for taking a surface out";

        // The next edit goes to what is shown, never to the surface taken out.
        const std::vector<Vec3> targetBefore = target->getVertices();
        // When the selection was cleared this moves all the remaining surfaces, and otherwise it
        // moves vertex 2 of the surface still selected. The target must stay where it is in each
        // case.
        manager.moveSelectionBy(Vec3(4, 0, 0));
        EXPECT_TRUE(sameVertices(target->getVertices(), targetBefore));
    }
}

TEST_F(SurfaceManagerTest, RemoveSelectedSurfaceTakesItOutAndClearsTheSelection) {
    SurfaceManager manager;
    SurfaceStack* preset = manager.createPreset();
    for (int i = 0; i < 3; ++i) manager.addSurface(triangleAt(i * 10.0f, 0, 100));
    const std::vector<BaseSurface*> before = surfacesOf(preset);

    manager.removeSelectedSurface();
    EXPECT_EQ(surfacesOf(preset), before) << "nothing selected: nothing taken out";

    manager.selectSurface(1);
    manager.selectVertex(0);
    manager.removeSelectedSurface();
    // Taking out the selected surface does not delete it either, so its owner is now the test.
    std::unique_ptr<BaseSurface> removed(before[1]);
    EXPECT_EQ(surfacesOf(preset), (std::vector<BaseSurface*>{before[0], before[2]}));
    EXPECT_EQ(manager.getSelectedSurface(), nullptr);
    EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
}

TEST_F(SurfaceManagerTest, SurfaceIndexesAreCheckedByGetSurfaceAndSelectSurface) {
    SurfaceManager manager;
    manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 100));
    manager.addSurface(triangleAt(0, 0, 100));
    struct Row {
        const char* name;
        int index;
        const char* thrown;
    };
    const Row rows[] = {
        {"size", 2, "Surface index out of bounds."},
        {"far beyond", 99, "Surface index out of bounds."},
        {"negative", -1, "SurfaceStack index out of bounds"},
    };
    // Both calls have to refuse a bad index in the same way. A failed selection must also leave
    // nothing selected, which is checked for each index.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(exceptionText([&] { manager.getSurface(row.index); }), row.thrown);
        EXPECT_EQ(exceptionText([&] { manager.selectSurface(row.index); }), row.thrown);
        EXPECT_EQ(manager.getSelectedSurface(), nullptr);
    }
    EXPECT_EQ(manager.getSurface(1), manager.getActivePreset()->at(1));
    EXPECT_EQ(manager.size(), 2);
}

// --- Selection -----------------------------------------------------------------------

TEST_F(SurfaceManagerTest, SelectingByIndexSendsTheMessageButNoEvent) {
    SurfaceManager manager;
    manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 100));
    manager.addSurface(triangleAt(0, 0, 100));
    // A surface and a vertex are selected first, so the checks below see the surface change and
    // the vertex selection being dropped. The recorders are made afterwards and do not hear this
    // step.
    manager.selectSurface(0);
    manager.selectVertex(2);
    ManagerEvents events(manager);
    MessageLog messages;

    BaseSurface* selected = manager.selectSurface(1);
    EXPECT_EQ(selected, manager.getSurface(1));
    EXPECT_EQ(manager.getSelectedSurface(), selected);
    EXPECT_EQ(manager.getSelectedSurfaceIndex(), 1);
    EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
    EXPECT_EQ(messages.take(), Lines{"surfaceSelected"});
    EXPECT_TRUE(events.heard.empty());
}

TEST_F(SurfaceManagerTest, SelectingBySurfaceSendsTheMessageAndItsIndexOrDeselects) {
    TriangleSurface stranger;
    SurfaceManager manager;
    manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 100));
    manager.addSurface(triangleAt(0, 0, 100));
    BaseSurface* second = manager.getSurface(1);
    manager.selectSurface(0);
    manager.selectVertex(1);
    ManagerEvents events(manager);
    MessageLog messages;

    EXPECT_EQ(manager.selectSurface(second), second);
    EXPECT_EQ(manager.getSelectedSurface(), second);
    EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
    // Selecting by pointer reports the position of the surface in the preset, here 1. Selecting by
    // index raises no such event, so listeners hear the pointer form alone.
    ASSERT_EQ(events.summary(), Lines{"surfaceSelected 1"});
    EXPECT_EQ(events.heard[0].sender, &manager);
    EXPECT_EQ(messages.take(), Lines{"surfaceSelected"});

    // Null and an unknown surface must have the same effect as deselecting. The casts give both
    // elements one type, without which the list in the loop could not be deduced.
    for (BaseSurface* absent : {static_cast<BaseSurface*>(&stranger), static_cast<BaseSurface*>(nullptr)}) {
        SCOPED_TRACE(absent == nullptr ? "null" : "not in the preset");
        manager.selectSurface(0);
        manager.selectVertex(1);
        // The selection just made for this round has sent a message of its own. It is thrown away
        // here, together with the events, so the checks see just the call with the absent surface.
        messages.take();
        events.forget();
        EXPECT_EQ(manager.selectSurface(absent), nullptr);
        EXPECT_EQ(manager.getSelectedSurface(), nullptr);
        EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
        EXPECT_TRUE(events.heard.empty());
        EXPECT_TRUE(messages.take().empty());
    }
}

TEST_F(SurfaceManagerTest, NextAndPreviousSurfaceWrapAroundTheActivePreset) {
    SurfaceManager manager;
    manager.createPreset();
    for (int i = 0; i < 3; ++i) manager.addSurface(triangleAt(0, 0, 100));
    const std::vector<BaseSurface*> s = surfacesOf(manager.getActivePreset());
    manager.selectSurface(1);
    ManagerEvents events(manager);
    MessageLog messages;

    struct Step {
        const char* name;
        bool next;
        int selected;
    };
    // Each step continues from the one before, starting at index 1: forward to 2, forward past the
    // end to 0, back past the start to 2, and back to 1.
    const Step steps[] = {{"next from B", true, 2}, {"next from C wraps", true, 0}, {"prev from A wraps", false, 2},
                          {"prev from C", false, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Selects a vertex so that the step has one to drop. This raises an event itself, so the
        // record is emptied after it and not before.
        manager.selectVertex(1);
        events.forget();
        BaseSurface* got = step.next ? manager.selectNextSurface() : manager.selectPrevSurface();
        EXPECT_EQ(got, s[static_cast<std::size_t>(step.selected)]);
        EXPECT_EQ(manager.getSelectedSurface(), got);
        EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
        EXPECT_EQ(events.summary(), Lines{"surfaceSelected " + std::to_string(step.selected)});
    }
    EXPECT_TRUE(messages.take().empty()) << "stepping from a selection sends no message";
}

TEST_F(SurfaceManagerTest, NextAndPreviousWithNothingSelectedStartAtTheEnds) {
    struct Row {
        const char* name;
        bool next;
        int selected;
    };
    const Row rows[] = {{"next selects the first", true, 0}, {"prev selects the last", false, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SurfaceManager manager;
        manager.createPreset();
        for (int i = 0; i < 3; ++i) manager.addSurface(triangleAt(0, 0, 100));
        ManagerEvents events(manager);
        MessageLog messages;
        // With nothing selected, the call makes a first selection, which sends the platform
        // message in addition to the event. A step from an existing selection raises the event
        // alone.
        BaseSurface* got = row.next ? manager.selectNextSurface() : manager.selectPrevSurface();
        EXPECT_EQ(got, manager.getSurface(row.selected));
        EXPECT_EQ(events.summary(), Lines{"surfaceSelected " + std::to_string(row.selected)});
        EXPECT_EQ(messages.take(), Lines{"surfaceSelected"});
    }
}

TEST_F(SurfaceManagerTest, NextAndPreviousFromASurfaceOutsideTheActivePresetGiveNull) {
    SurfaceManager manager;
    manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 100));
    manager.createPreset()->push_back(triangleAt(0, 0, 100));
    BaseSurface* selected = manager.selectSurface(0);
    manager.setNextPreset(); // the selection stays on a surface of preset 0
    ManagerEvents events(manager);
    // The selected surface cannot be found in the active preset, so there is no position to step
    // from. The call returns null and leaves the selection as it is, without choosing a surface of
    // the shown preset.
    EXPECT_EQ(manager.selectNextSurface(), nullptr);
    EXPECT_EQ(manager.selectPrevSurface(), nullptr);
    EXPECT_TRUE(events.heard.empty());
    EXPECT_EQ(manager.getSelectedSurface(), selected);
    EXPECT_EQ(manager.getSelectedSurfaceIndex(), -1);

    SurfaceManager empty;
    empty.createPreset();
    // Starting at the first surface means index 0, which an empty preset does not have, so this
    // case throws instead of returning null.
    EXPECT_EQ(exceptionText([&] { empty.selectNextSurface(); }), "Surface index out of bounds.");
}

TEST_F(SurfaceManagerTest, VertexSelectionOfATriangle) {
    SurfaceManager manager;
    manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 100));
    ManagerEvents events(manager);
    manager.selectVertex(1);
    manager.selectNextVertex();
    manager.selectPrevVertex();
    EXPECT_TRUE(events.heard.empty()) << "nothing without a selected surface";
    EXPECT_EQ(manager.getSelectedVertexIndex(), -1);

    manager.selectSurface(0);
    manager.selectVertex(2);
    EXPECT_EQ(manager.getSelectedVertexIndex(), 2);
    ::testing::internal::CaptureStderr();
    // A triangle has vertices 0 to 2, so 3 is the first bad index. It is logged as an error and
    // drops the vertex that was selected, but the surface stays selected, as the steps that follow
    // need it.
    manager.selectVertex(3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[ error ] SurfaceManager::selectVertex: index (3) out of bounds\n\n");
    EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
    // From no vertex, next starts at 0, and prev then wraps to 2. The three calls after that go to
    // 0, 1 and 2.
    manager.selectNextVertex();
    manager.selectPrevVertex();
    manager.selectNextVertex();
    manager.selectNextVertex();
    manager.selectNextVertex();
    ::testing::internal::CaptureStderr();
    // With vertex 2 selected, -1 means deselecting: it raises the unselected event but logs
    // nothing. The prev call that follows starts at the end and selects 2 again.
    manager.selectVertex(-1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no vertex is no error";
    manager.selectPrevVertex();
    EXPECT_EQ(events.summary(), (Lines{"vertexSelected 2", "vertexUnselected 2", "vertexSelected 0",
                                       "vertexSelected 2", "vertexSelected 0", "vertexSelected 1",
                                       "vertexSelected 2", "vertexUnselected 2", "vertexSelected 2"}));
}

// --- Geometry events and moving ---------------------------------------------------------

TEST_F(SurfaceManagerTest, GeometryEventsTravelFromSurfaceThroughPresetToManagerOnceEach) {
    // The kind is the part of the log line that all three levels must share. Edits of a single
    // vertex report its index, the other edits report the whole list.
    struct Edit {
        const char* name;
        std::function<BaseSurface*()> make;
        std::function<void(BaseSurface&)> edit;
        std::string kind; // what each level reports
    };
    const Edit edits[] = {
        {"setVertex", [] { return new TriangleSurface(); },
         [](BaseSurface& s) { s.setVertex(1, Vec3(3, 4, 0)); }, "vertex 1"},
        {"setVertices", [] { return new TriangleSurface(); },
         [](BaseSurface& s) { s.setVertices({Vec3(0, 0, 0), Vec3(9, 0, 0), Vec3(0, 9, 0)}); }, "vertices"},
        {"moveBy", [] { return new TriangleSurface(); }, [](BaseSurface& s) { s.moveBy(Vec3(5, 6, 0)); },
         "vertices"},
        {"scaleTo", [] { return new TriangleSurface(); }, [](BaseSurface& s) { s.scaleTo(1.5f); }, "vertices"},
        {"quad fullScreen", [] { return new QuadSurface(); }, [](BaseSurface& s) { s.fullScreen(); }, "vertices"},
        {"grid rebuild", [] { return new GridWarpSurface(); },
         [](BaseSurface& s) { static_cast<GridWarpSurface&>(s).setGridCols(3); }, "vertices"},
    };
    for (const Edit& row : edits) {
        SCOPED_TRACE(row.name);
        SurfaceManager manager;
        SurfaceStack* preset = manager.createPreset();
        BaseSurface* surface = row.make();
        manager.addSurface(surface);
        // Declared before the three recorders, which refer to it. They in turn are declared after
        // the manager, so their listeners are removed before the manager and its surfaces go.
        Lines log;
        // The first two listen before the forwarding listeners (priority 200),
        // so the log shows the order in which the levels are reached.
        LevelRecorder<BaseSurface> atSurface(*surface, "surface", log, OF_EVENT_ORDER_BEFORE_APP);
        LevelRecorder<SurfaceStack> atPreset(*preset, "preset", log, OF_EVENT_ORDER_BEFORE_APP);
        LevelRecorder<SurfaceManager> atManager(manager, "manager", log, OF_EVENT_ORDER_AFTER_APP);

        row.edit(*surface);
        // Comparing the whole log checks three things together: each level is reached, none is
        // reached twice, and the order is surface, preset, manager.
        EXPECT_EQ(log, (Lines{"surface " + row.kind, "preset " + row.kind, "manager " + row.kind}));
        // Each level passes the event on in its own name. A listener on the manager is therefore
        // told of the manager and does not learn from the sender which surface changed.
        EXPECT_EQ(atSurface.lastSender, surface);
        EXPECT_EQ(atPreset.lastSender, preset);
        EXPECT_EQ(atManager.lastSender, &manager);
        if (row.kind == "vertices") {
            EXPECT_TRUE(sameVertices(atManager.lastVertices, surface->getVertices()));
        }
    }
}

TEST_F(SurfaceManagerTest, MovingTheSelectionMovesTheVertexTheSurfaceOrEverySurface) {
    struct Row {
        const char* name;
        int surface; // selected surface, -1 for none
        int vertex;  // selected vertex, -1 for none
        Lines managerEvents;
        // With a vertex selected the count is 0 although the manager reports a change. The manager
        // announces a vertex move itself, and the surface's own events stay silent.
        int surfaceEvents; // events of the first surface itself
    };
    const Row rows[] = {
        {"a vertex selected", 0, 2, {"vertexChanged 2"}, 0},
        {"a surface selected", 0, -1, {"verticesChanged"}, 1},
        {"nothing selected", -1, -1, {"verticesChanged", "verticesChanged"}, 1},
    };
    // The signs differ so that swapped axes or a shift applied the wrong way round would give
    // other vertices.
    const Vec3 d(10, -5, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SurfaceManager manager;
        manager.createPreset();
        manager.addSurface(triangleAt(100, 100, 100));
        manager.addSurface(triangleAt(300, 100, 100));
        BaseSurface* first = manager.getSurface(0);
        BaseSurface* second = manager.getSurface(1);
        if (row.surface >= 0) manager.selectSurface(row.surface);
        if (row.vertex >= 0) manager.selectVertex(row.vertex);
        const std::vector<Vec3> firstBefore = first->getVertices();
        const std::vector<Vec3> secondBefore = second->getVertices();
        ManagerEvents events(manager);
        EventCounter firstEvents(*first);

        manager.moveSelectionBy(d);
        EXPECT_EQ(events.summary(), row.managerEvents);
        EXPECT_EQ(firstEvents.total(), row.surfaceEvents);
        std::vector<Vec3> firstExpected = firstBefore;
        for (std::size_t i = 0; i < firstExpected.size(); ++i) {
            // With no vertex selected the whole first surface moves, in the first surface's row as
            // well as in the row without a selection. With vertex 2 selected just that point is
            // shifted.
            if (row.vertex < 0 || static_cast<int>(i) == row.vertex) firstExpected[i] += d;
        }
        EXPECT_TRUE(sameVertices(first->getVertices(), firstExpected));
        std::vector<Vec3> secondExpected = secondBefore;
        // The second surface is not selected in any row, so it moves solely when nothing is
        // selected. Both surfaces then move with one event each, which gives the manager its two
        // entries.
        if (row.surface < 0) {
            for (Vec3& v : secondExpected) v += d;
        }
        EXPECT_TRUE(sameVertices(second->getVertices(), secondExpected));
    }
}

TEST_F(SurfaceManagerTest, AGridThatLosesTheSelectedVertexDropsItWithoutAnEvent) {
    struct Row {
        const char* name;
        int vertex;
        int afterShrinking;
    };
    // A 2 x 2 grid has 9 vertices; with one column fewer it has 6.
    const Row rows[] = {{"vertex gone", 8, -1}, {"vertex still there", 3, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SurfaceManager manager;
        manager.createPreset();
        GridWarpSurface* grid = new GridWarpSurface();
        manager.addSurface(grid);
        manager.selectSurface(0);
        manager.selectVertex(row.vertex);
        ManagerEvents events(manager);

        grid->setGridCols(1);
        // The rest of the test rests on this size, because vertex 8 has to be gone and vertex 3
        // has to exist.
        ASSERT_EQ(grid->getVertices().size(), 6u);
        EXPECT_EQ(manager.getSelectedVertexIndex(), row.afterShrinking);
        EXPECT_EQ(events.summary(), Lines{"verticesChanged"});
        events.forget();

        const std::vector<Vec3> before = grid->getVertices();
        // The surface stays selected when its vertex is dropped, so this moves all six points in
        // the first row. In the second row it moves vertex 3 alone.
        manager.moveSelectionBy(Vec3(2, 0, 0));
        std::vector<Vec3> expected = before;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (row.afterShrinking < 0 || static_cast<int>(i) == row.afterShrinking) expected[i] += Vec3(2, 0, 0);
        }
        EXPECT_TRUE(sameVertices(grid->getVertices(), expected));
        EXPECT_EQ(events.summary(), row.afterShrinking < 0 ? Lines{"verticesChanged"}
                                                           : Lines{"vertexChanged " + std::to_string(row.vertex)});
    }
}

TEST_F(SurfaceManagerTest, MovingAVertexTheMeshNoLongerHasMovesTheSurfaceInstead) {
    SurfaceManager manager;
    manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 100));
    BaseSurface* surface = manager.selectSurface(0);
    manager.selectVertex(2);
    // Changing the mesh directly raises no event, so the manager still holds vertex 2 while the
    // mesh ends at 1. The manager has to compare the index with the mesh when it moves the vertex.
    surface->getMesh().getVertices().pop_back(); // behind the manager's back: no event
    ManagerEvents events(manager);

    manager.moveSelectionBy(Vec3(1, 1, 0));
    EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
    EXPECT_EQ(surface->getMesh().getNumVertices(), 2u) << "nothing written past the mesh";
    // The two points left, (0, 0) and (100, 0), have both moved by (1, 1). The stale vertex index
    // was dropped and the move went to the whole surface.
    EXPECT_TRUE(sameVertices(surface->getVertices(), {Vec3(1, 1, 0), Vec3(101, 1, 0)}));
    EXPECT_EQ(events.summary(), Lines{"verticesChanged"});
}

// --- Drawing ------------------------------------------------------------------------------

TEST_F(SurfaceManagerTest, DrawsOnlyTheActivePresetWithLaterSurfacesOnTop) {
    // A texture of one texel gives one colour wherever it is sampled, so the pixel checks do not
    // depend on texture coordinates. The textures are declared before the sources that point to
    // them, and the sources before the manager.
    ofTexture redTexture = makeTexture(1, 1, {red});
    ofTexture greenTexture = makeTexture(1, 1, {green});
    ofTexture blueTexture = makeTexture(1, 1, {blue});
    StandInSource redSource(&redTexture), greenSource(&greenTexture), blueSource(&blueTexture);
    SurfaceManager manager;
    manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 400, &redSource));
    manager.addSurface(triangleAt(50, 50, 400, &greenSource));
    manager.createPreset()->push_back(triangleAt(600, 400, 200, &blueSource));

    manager.draw();
    // (100, 100) is in both triangles: 100 + 100 is less than 400 from the red corner, and 50 + 50
    // from the green one. (20, 20) lies before the green corner at 50 and so shows red.
    EXPECT_TRUE(pixelIs(100, 100, green)) << "the later surface lies on top";
    EXPECT_TRUE(pixelIs(20, 20, red));
    // (650, 450) is 50 + 50 from the blue corner and well within its size of 200, so it would be
    // blue if the second preset were drawn.
    EXPECT_TRUE(pixelIs(650, 450, black)) << "the other preset is not drawn";

    manager.getActivePreset()->swap(0, 1);
    // Without clearing, the pixels of the previous frame would stay in the window, and a surface
    // that was no longer drawn could still pass a check.
    glClear(GL_COLOR_BUFFER_BIT);
    manager.draw();
    EXPECT_TRUE(pixelIs(100, 100, red)) << "swapped: the red one is on top";
    // (400, 60) lies outside the red triangle, since 400 + 60 exceeds 400, but inside the green
    // one with 350 + 10. It shows that green is still drawn after the swap.
    EXPECT_TRUE(pixelIs(400, 60, green));

    manager.setNextPreset();
    glClear(GL_COLOR_BUFFER_BIT);
    manager.draw();
    EXPECT_TRUE(pixelIs(650, 450, blue));
    EXPECT_TRUE(pixelIs(100, 100, black));
}

// --- Project file ------------------------------------------------------------------------------

TEST_F(SurfaceManagerTest, SavingWithoutPresetsOnlyWarns) {
    SurfaceManager manager; // no media server either: the preset check comes first
    EXPECT_EQ(captureStdout([&] { manager.saveXmlSettings("never-written.xml"); }),
              warningLine("SurfaceManager::saveXmlSettings", "Can not save XML settings. No presets."));
}

TEST_F(SurfaceManagerTest, LoadThatCannotReadLeavesThePresetsAndShowsOnlyTheActivePresetsSources) {
    // Paths that do not exist keep the media server from picking up files of the machine the test
    // runs on.
    MediaServer::ExternalFolders nowhere;
    nowhere.boot = "/nonexistent-velmora-test/boot/";
    nowhere.usb0 = nowhere.usb1 = nowhere.usb2 = nowhere.usb3 = "/nonexistent-velmora-test/usb/";
    MediaServer server(nowhere);
    CountingSource shown, hidden;
    // Set the opposite of what is expected later: the source of the second preset starts active
    // and the first preset's does not. Both checks at the end therefore need the failed load to
    // have set the states.
    hidden.setActive(true);
    SurfaceManager manager;
    manager.setMediaServer(&server);
    SurfaceStack* first = manager.createPreset();
    SurfaceStack* second = manager.createPreset();
    manager.addSurface(triangleAt(0, 0, 100, &shown));
    second->push_back(triangleAt(0, 0, 100, &hidden));
    const std::vector<BaseSurface*> firstSurfaces = surfacesOf(first);

    // Starts as true, so the false checked below has to come from the call.
    bool loaded = true;
    ::testing::internal::CaptureStderr();
    // Both output streams are captured to keep the expected complaints out of the test log. Their
    // text is not compared.
    captureStdout([&] { loaded = manager.loadXmlSettings("no-such-project-file.xml"); });
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(manager.getNumPresets(), 2u);
    EXPECT_EQ(manager.getPresetAt(0), first);
    EXPECT_EQ(surfacesOf(first), firstSurfaces);
    EXPECT_TRUE(shown.isActive());
    EXPECT_FALSE(hidden.isActive());
}

TEST_F(SurfaceManagerTest, SavedPresetsComeBackWithOnlyTheActivePresetsSourcesActive) {
    const std::string file = (of::filesystem::temp_directory_path() /
                              ("velmora-surface-manager-" + std::to_string(::getpid()) + ".xml"))
                                 .string();
    MediaServer::ExternalFolders nowhere;
    nowhere.boot = "/nonexistent-velmora-test/boot/";
    nowhere.usb0 = nowhere.usb1 = nowhere.usb2 = nowhere.usb3 = "/nonexistent-velmora-test/usb/";
    MediaServer server(nowhere);
    SurfaceManager manager;
    manager.setMediaServer(&server);
    manager.createPreset();
    manager.addSurface(triangleAt(10, 20, 100));
    manager.addSurface(new QuadSurface());
    // Goes into the second preset, which does not become active, so the file holds two presets of
    // different sizes that cannot be mistaken for one another.
    manager.createPreset()->push_back(triangleAt(300, 300, 50));
    manager.saveXmlSettings(file);
    ASSERT_TRUE(of::filesystem::exists(file)) << "the project was not written";

    bool loaded = false;
    const std::string output = captureStdout([&] { loaded = manager.loadXmlSettings(file); });
    // The file is removed before the result is checked, because a failing ASSERT leaves the test
    // at once and would leave the file behind.
    of::filesystem::remove(file);
    ASSERT_TRUE(loaded);
    EXPECT_NE(output.find("numPresets: 2"), std::string::npos);
    ASSERT_EQ(manager.getNumPresets(), 2u);
    EXPECT_EQ(manager.getActivePresetIndex(), 0);
    // The presets are fetched again after loading, since the load rebuilds them and pointers taken
    // earlier would not refer to the new ones.
    SurfaceStack* shown = manager.getPresetAt(0);
    SurfaceStack* hidden = manager.getPresetAt(1);
    ASSERT_EQ(shown->size(), 2);
    ASSERT_EQ(hidden->size(), 1);
    // The types come back in stack order: the triangle that was added first is type 0, the quad on
    // top of it type 1.
    EXPECT_EQ(shown->at(0)->getType(), 0);
    EXPECT_EQ(shown->at(1)->getType(), 1);
    EXPECT_TRUE(sameVertices(shown->at(0)->getVertices(), {Vec3(10, 20, 0), Vec3(110, 20, 0), Vec3(10, 120, 0)}));
    for (BaseSurface* s : shown->getSurfaces()) EXPECT_TRUE(s->getSource()->isActive());
    EXPECT_FALSE(hidden->at(0)->getSource()->isActive());

    // The rebuilt presets are heard like any other.
    ManagerEvents events(manager);
    // Moves a surface of the preset that is not shown. The manager must hear it nonetheless, so
    // rebuilt presets are subscribed whether they are active or not.
    hidden->at(0)->moveBy(Vec3(1, 0, 0));
    EXPECT_EQ(events.summary(), Lines{"verticesChanged"});
}

TEST_F(SurfaceManagerTest, SurfacesOfAnErasedPresetLiveUntilTheManagerGoes) {
    // Erasing takes them out of every preset without deleting them (commands
    // may still point to them); the manager deletes them when it goes.
    auto manager = std::make_unique<SurfaceManager>();
    manager->createPreset();
    manager->addSurface(new QuadSurface());
    manager->createPreset();
    manager->setPreset(0);
    // The destructor's printed line serves as the sign of deletion, so the output is searched for
    // it: it must be absent here and present once the manager is gone.
    std::string output = captureStdout([&] { manager->eraseActivePreset(); });
    EXPECT_EQ(output.find("QuadSurface destructor."), std::string::npos) << output;
    EXPECT_EQ(manager->getNumPresets(), 1u);
    EXPECT_EQ(manager->getActivePreset()->size(), 0);

    // Destroys the manager inside the capture. At the end of the test its destructor would run too
    // late for the output to be examined.
    output = captureStdout([&] { manager.reset(); });
    EXPECT_NE(output.find("QuadSurface destructor."), std::string::npos) << output;
}

TEST_F(SurfaceManagerTest, AFailedSaveIsReportedAndLeavesTheOldFileWhole) {
    // A folder where the project file should be: no write can replace it, for
    // root too, and the failure must be said, not swallowed.
    const of::filesystem::path folder = of::filesystem::temp_directory_path() /
                                        ("velmora-unsavable-" + std::to_string(::getpid()) + ".xml");
    // The inner folder makes the target a folder that is not empty, so a plain remove of the path
    // fails as well and cannot clear the way for a new file.
    of::filesystem::create_directories(folder / "inside");
    MediaServer::ExternalFolders nowhere;
    nowhere.boot = "/nonexistent-velmora-test/boot/";
    nowhere.usb0 = nowhere.usb1 = nowhere.usb2 = nowhere.usb3 = "/nonexistent-velmora-test/usb/";
    MediaServer server(nowhere);
    SurfaceManager manager;
    manager.setMediaServer(&server);
    manager.createPreset();
    manager.addSurface(triangleAt(10, 20, 100));

    ::testing::internal::CaptureStderr();
    manager.saveXmlSettings(folder.string());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Searches for the line instead of comparing the whole text, as other errors may be logged
    // along with it. The path is part of the line, so the report has to say which file was not
    // saved.
    EXPECT_NE(errors.find("[ error ] SurfaceManager::saveXmlSettings: Could not save XML settings to " + folder.string() + "\n"),
              std::string::npos)
        << errors;
    EXPECT_TRUE(of::filesystem::is_directory(folder / "inside"));
    of::filesystem::remove_all(folder);
}

TEST(SurfaceManagerDeathTest, SavingOrLoadingWithoutAMediaServerEndsTheProcess) {
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork of the current state, which matters when the parent may already have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A preset is created first because saving checks for presets before it checks for the media
    // server. Without one the call would just warn and return, and the process would not end.
    EXPECT_EXIT(
        {
            SurfaceManager manager;
            manager.createPreset();
            manager.saveXmlSettings("never-written.xml");
        },
        ::testing::ExitedWithCode(1), "\\[ fatal \\] SurfaceManager: Media server not set");
    // Loading needs no preset beforehand, so a bare manager is enough to reach the media server
    // check. The pattern is matched against the child's error output, with the square brackets
    // escaped because they are special in a regular expression.
    EXPECT_EXIT(
        {
            SurfaceManager manager;
            manager.loadXmlSettings("never-read.xml");
        },
        ::testing::ExitedWithCode(1), "\\[ fatal \\] SurfaceManager: Media server not set");
}

} // namespace
