/*
 * Checks the engine's base types: rectangle edges, transform order, object lifetime, seeded random
 * numbers and the job pool. The lifetime tests create counted nodes, step a headless app by a
 * frame so that the autorelease pool lets go, and then read the live count. The pool tests cover
 * zero threads as well as two, since a job may run inside run() or later on another thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/WorkerPool.h"
#include "tests/engine/Counted.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;
using engine_test::CountedNode;

namespace {

TEST(Rect, EdgesCountAsInsideAndTouchingBoxesIntersect) {
    const Rect box{10, 20, 30, 40};  // x 10..40, y 20..60
    struct Case {
        Vec2 point;
        bool inside;
    };
    for (const Case& c :
         {Case{{10, 20}, true}, Case{{40, 60}, true}, Case{{40, 35}, true}, Case{{25, 40}, true},
          Case{{40.01f, 35}, false}, Case{{25, 19.99f}, false}})
        EXPECT_EQ(box.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;

    struct Pair {
        Rect other;
        bool meets;
    };
    // The first two share just a corner with the box: the second spans x 0..10 and y 0..20 and so
    // ends at (10, 20).
    for (const Pair& p : {Pair{{40, 60, 5, 5}, true}, Pair{{0, 0, 10, 20}, true},
                          Pair{{15, 25, 5, 5}, true}, Pair{{0, 0, 100, 100}, true},
                          Pair{{40.5f, 20, 5, 5}, false}, Pair{{10, 60.5f, 5, 5}, false}}) {
        EXPECT_EQ(box.intersectsRect(p.other), p.meets)
            << p.other.origin.x << "," << p.other.origin.y;
        EXPECT_EQ(p.other.intersectsRect(box), p.meets);
    }
}

TEST(AffineTransform, ProductAppliesTheRightHandSideFirstAndInverseUndoesIt) {
    const AffineTransform scale{2, 0, 0, 3, 0, 0};
    const AffineTransform shift{1, 0, 0, 1, 5, -1};
    // Scaling first gives (2, 3), then the shift gives (7, 2). The other product shifts to (6, 0)
    // first and scales that to (12, 0).
    EXPECT_EQ((shift * scale).apply({1, 1}), Vec2(7, 2));
    EXPECT_EQ((scale * shift).apply({1, 1}), Vec2(12, 0));

    const AffineTransform skewed{0.5f, -1.5f, 2, 0.25f, 7, -3};
    const Vec2 p{3, -4};
    const Vec2 back = skewed.inverse().apply(skewed.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);

    EXPECT_EQ(AffineTransform{}.applyToRect({1, 2, 3, 4}), Rect(1, 2, 3, 4));
    // x 1..4 turns into -4..-1, so the origin must come from the corner that is smaller after the
    // transform; y 2..6 becomes 4..12.
    const Rect mirrored = AffineTransform{-1, 0, 0, 2, 0, 0}.applyToRect({1, 2, 3, 4});
    EXPECT_EQ(mirrored, Rect(-4, 4, 3, 8));
}

TEST(Ref, PoolDropsItsReferenceAtTheEndOfTheFrameAndRefPtrKeepsObjectsAlive) {
    testing_support::HeadlessApp app;
    Node* kept = CountedNode::create();
    CountedNode::create();
    // The holder adds a second reference to one node; the other has the pool's alone and goes with
    // the frame.
    RefPtr<Node> holder(kept);
    EXPECT_EQ(CountedNode::alive, 2);

    app.stepFrames(1);
    EXPECT_EQ(CountedNode::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1);

    holder.reset();
    EXPECT_EQ(CountedNode::alive, 0);
}

// Init results that must make a factory yield no object and free what it built.
class FailingNode : public CountedNode {
public:
    enum class Init { Fails, Throws };
    using CountedNode::init;
    bool init(Init how) {
        addChild(CountedNode::create());  // partly built when it gives up
        if (how == Init::Throws) throw std::runtime_error("no room");
        return false;
    }
};

TEST(Ref, FailingFactoryYieldsNullWithoutThrowingOrLeaking) {
    testing_support::HeadlessApp app;
    for (FailingNode::Init how : {FailingNode::Init::Fails, FailingNode::Init::Throws}) {
        FailingNode* node = nullptr;
        EXPECT_NO_THROW(node = makeAutoreleased<FailingNode>(how));
        EXPECT_EQ(node, nullptr);
        // The half-built node's child came from create() too, so the pool can hold it until the
        // frame ends; counting before this step would be too early.
        app.stepFrames(1);
        EXPECT_EQ(CountedNode::alive, 0);
    }
}

TEST(RandomSource, SameSeedGivesTheSameSequenceAndValuesStayInRange) {
    RandomSource a(42);
    RandomSource b(7);
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(a.next());
    b.seed(42);
    for (uint32_t value : first) EXPECT_EQ(b.next(), value);

    RandomSource c(1);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const float v = c.uniform(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        // Each end zone is a tenth of the range, so 2000 draws that miss one would mean a skewed
        // spread.
        sawLow = sawLow || v < -1.5f;
        sawHigh = sawHigh || v > 2.5f;
    }
    EXPECT_TRUE(sawLow && sawHigh) << "values should spread over the whole range";
}

// A pool without threads (as in a browser build without shared memory) must
// still hand back finished results, in the order the jobs were given.
TEST(WorkerPool, WithoutThreadsEachJobRunsBeforeRunReturns) {
    WorkerPool pool(0);
    std::vector<int> order;
    std::shared_future<int> first = pool.run([&order] {
        order.push_back(1);
        return 10;
    });
    // Read before anything waits on the future, so waiting cannot be what ran the job.
    EXPECT_EQ(order, std::vector<int>{1});
    std::shared_future<int> second = pool.run([&order] {
        order.push_back(2);
        return 20;
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(first.get() + second.get(), 30);
}

// A background job's captures (a snapshot's pixels) must not live on with
// the handle to its result, which a writer may keep for the rest of a run.
TEST(WorkerPool, AFinishedJobLetsGoOfWhatItCapturedWhileItsResultStays) {
    for (const std::size_t threads : {0, 2}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        auto captured = std::make_shared<int>(7);
        const std::weak_ptr<int> watch = captured;
        // Moving the pointer in leaves the job as the sole owner, so the weak pointer expires
        // exactly when the job's captures are destroyed.
        std::shared_future<int> result = pool.run([held = std::move(captured)] { return *held; });
        EXPECT_EQ(result.get(), 7);
        // A worker thread may still be finishing its turn of the loop.
        for (int tries = 0; !watch.expired() && tries < 1000; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(watch.expired());
        // The exception has to travel through the future: if run() threw it itself with zero
        // threads, this line would fail the test.
        std::shared_future<void> failed = pool.run([] { throw std::runtime_error("broken"); });
        EXPECT_THROW(failed.get(), std::runtime_error);
    }
}

}  // namespace
