/*
 * Checks the scene tree from node order and transforms to drawing, ownership and the memory held
 * by sprites. The fixture puts an empty scene on stage; tests attach nodes to it, step frames and
 * read the result from the nodes or from a recording renderer. Objects are reference counted: what
 * create() returns is held by a pool until the frame ends, and afterwards lives only while the
 * tree or an explicit retain holds it. That makes the places where frames are stepped part of what
 * many tests check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Intervals.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/Counted.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;
using engine_test::CountedNode;
using testing_support::HeadlessApp;

namespace {

class NodeTest : public ::testing::Test {
protected:
    // One frame is stepped here so that tests begin with the scene already running.
    NodeTest() {
        scene_ = Scene::create();
        app_.director().runWithScene(scene_);
        app_.stepFrames(1);
    }

    // The returned node belongs to the autorelease pool, so it has to be added to a parent or
    // retained before the next frame.
    static Node* named(const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }
    // Comparing names instead of pointers makes a failed expectation readable.
    static std::vector<std::string> names(const std::vector<Node*>& nodes) {
        std::vector<std::string> out;
        for (const Node* node : nodes) out.push_back(node->getName());
        return out;
    }

    // Declared before scene_ so that the app already exists when the constructor body creates the
    // scene.
    HeadlessApp app_;
    Scene* scene_ = nullptr;
};

// --- tree ------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenFollowLocalZOrderThenOrderOfAddition) {
    Node* parent = named("parent");
    Node* b = named("b");
    Node* c = named("c");
    Node* d = named("d");
    parent->addChild(named("a"), 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d);
    // b at -1 comes first, then d at the default 0, then a and c, which share 1 and keep the order
    // in which they were added.
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"b", "d", "a", "c"}));

    c->setLocalZOrder(-1);  // ties with b and becomes the later of the two
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"b", "c", "d", "a"}));
    b->setLocalZOrder(1);   // raised to a's z: above a, although a came first
    b->setLocalZOrder(-1);  // and back: now later than c
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"c", "b", "d", "a"}));
    d->setLocalZOrder(1);  // raised: drawn above a, which was added before it
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"c", "b", "a", "d"}));
    // Lowers d again, giving c, b, d, a, so that the check after the next step shows the effect of
    // re-adding b alone.
    d->setLocalZOrder(0);

    // Removing b drops the parent's reference; this one keeps it valid until the parent takes it
    // back.
    b->retain();
    b->removeFromParent();
    parent->addChild(b, -1);  // added again: still the later of the two
    b->release();
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"c", "b", "d", "a"}));

    std::vector<Node*> drawn;
    parent->forEachInDrawOrder([&](Node* node) { drawn.push_back(node); });
    EXPECT_EQ(names(drawn), (std::vector<std::string>{"c", "b", "parent", "d", "a"}))
        << "children below zero are drawn under their parent";
}

TEST_F(NodeTest, AddChildRefusesNodesThatWouldBreakTheTree) {
    Node* root = named("root");
    Node* middle = named("middle");
    Node* leaf = named("leaf");
    root->addChild(middle);
    middle->addChild(leaf);
    Node* other = named("other");

    other->addChild(leaf);    // already has a parent
    leaf->addChild(root);     // its own ancestor
    leaf->addChild(leaf);     // itself
    leaf->addChild(nullptr);  // nothing
    // A refused call must leave both nodes as they were. Had leaf accepted root, a walk down the
    // tree would go round through root, middle and leaf without end.
    EXPECT_EQ(leaf->getParent(), middle);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_TRUE(other->getChildren().empty());
    EXPECT_TRUE(leaf->getChildren().empty());
}

// --- transforms ----------------------------------------------------------------------

struct Pose {
    // The defaults describe a node that changes nothing, so a case lists values only up to the
    // last one it cares about. The anchor is a fraction of the size, the rotation is in degrees,
    // clockwise.
    Pose(Vec2 position_ = {}, Vec2 anchor_ = {}, Size size_ = {}, Vec2 scale_ = {1, 1},
         float rotation_ = 0)
        : position(position_), anchor(anchor_), size(size_), scale(scale_), rotation(rotation_) {}

    Vec2 position;
    Vec2 anchor;
    Size size;
    Vec2 scale;
    float rotation;

    void applyTo(Node* node) const {
        node->setPosition(position);
        node->setAnchorPoint(anchor);
        node->setContentSize(size);
        node->setScale(scale.x, scale.y);
        node->setRotation(rotation);
    }
};

// The tolerance absorbs float rounding in the rotations.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(NodeTest, NodeSpaceMapsToWorldThroughAnchorScaleClockwiseRotationAndParents) {
    struct Case {
        const char* name;
        Pose parent;
        Pose node;
        Vec2 local;
        Vec2 world;
    };
    const Pose identity;
    // Own scale first, then rotation, then position. A clockwise quarter turn takes (x, y) to (y,
    // -x). The child's origin (10, 20) is scaled to (20, 10), turned to (10, -20) and moved by
    // (100, 50) to (110, 30).
    const Pose turnedParent{{100, 50}, {0, 0}, {}, {2, 0.5f}, 90};
    // The anchor point is what lands on the position. In "scale per axis" it is (20, 10) in a 40 x
    // 20 node, so the corner (0, 0) lies at (-20, -10) from it, is scaled to (-40, -30) and ends
    // at (60, 170). "scale then rotate" fixes the order: turning first would give (100, 190)
    // instead of (100, 180).
    const Case cases[] = {
        {"position", identity, {{100, 200}}, {10, 5}, {110, 205}},
        {"anchor at the centre",
         identity,
         {{100, 200}, {0.5f, 0.5f}, {40, 20}},
         {20, 10},
         {100, 200}},
        {"anchor corner", identity, {{100, 200}, {0.5f, 0.5f}, {40, 20}}, {0, 0}, {80, 190}},
        {"scale per axis",
         identity,
         {{100, 200}, {0.5f, 0.5f}, {40, 20}, {2, 3}},
         {0, 0},
         {60, 170}},
        {"clockwise x", identity, {{100, 200}, {}, {}, {1, 1}, 90}, {10, 0}, {100, 190}},
        {"clockwise y", identity, {{100, 200}, {}, {}, {1, 1}, 90}, {0, 10}, {110, 200}},
        {"anticlockwise", identity, {{100, 200}, {}, {}, {1, 1}, -90}, {10, 0}, {100, 210}},
        {"scale then rotate", identity, {{100, 200}, {}, {}, {2, 1}, 90}, {10, 0}, {100, 180}},
        {"turned parent, origin", turnedParent, {{10, 20}}, {0, 0}, {110, 30}},
        {"turned parent, x", turnedParent, {{10, 20}}, {4, 0}, {110, 22}},
        {"turned parent, y", turnedParent, {{10, 20}}, {0, 4}, {112, 30}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        Node* node = Node::create();
        c.parent.applyTo(parent);
        c.node.applyTo(node);
        parent->addChild(node);
        scene_->addChild(parent);
        // Each case is checked both ways, so the inverse must undo the whole chain including the
        // parent.
        expectNear(node->convertToWorldSpace(c.local), c.world, c.name);
        expectNear(node->convertToNodeSpace(c.world), c.local, c.name);
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, BoundingBoxIsTheContentUnderTheNodesOwnTransformInParentSpace) {
    struct Case {
        const char* name;
        Pose node;
        Rect box;
    };
    const Size size{40, 20};
    // Half the width of the upright box around the turned one: 21.213, so that box starts at
    // 78.787 and is 42.426 wide and high.
    const float halfDiagonal = 30 * 0.70710678f;  // (40 + 20) / 2 * cos 45
    // In "turned about the corner" the corner (40, 20) goes to (20, -40), so the box reaches from
    // y = -40 up to 0. "flipped" mirrors the node about its centre, which must give the same box
    // with a positive width.
    const Case cases[] = {
        {"centred", {{100, 100}, {0.5f, 0.5f}, size}, {80, 90, 40, 20}},
        {"quarter turn", {{100, 100}, {0.5f, 0.5f}, size, {1, 1}, 90}, {90, 80, 20, 40}},
        {"eighth turn",
         {{100, 100}, {0.5f, 0.5f}, size, {1, 1}, 45},
         {100 - halfDiagonal, 100 - halfDiagonal, 2 * halfDiagonal, 2 * halfDiagonal}},
        {"non-uniform scale", {{100, 100}, {0.5f, 0.5f}, size, {2, 0.5f}}, {60, 95, 80, 10}},
        {"flipped", {{100, 100}, {0.5f, 0.5f}, size, {-1, 1}}, {80, 90, 40, 20}},
        {"turned about the corner", {{0, 0}, {0, 0}, size, {1, 1}, 90}, {0, -40, 20, 40}},
        {"scaled and turned", {{0, 0}, {0, 0}, size, {2, 0.5f}, 90}, {0, -80, 10, 80}},
    };
    // The parent's own rotation and non-uniform scale must not enter the box.
    Node* parent = Node::create();
    Pose{{300, 300}, {0.5f, 0.5f}, {10, 10}, {3, 0.5f}, 30}.applyTo(parent);
    scene_->addChild(parent);
    for (const Case& c : cases) {
        Node* node = Node::create();
        c.node.applyTo(node);
        parent->addChild(node);
        const Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.minX(), c.box.minX(), 1e-3) << c.name;
        EXPECT_NEAR(box.minY(), c.box.minY(), 1e-3) << c.name;
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3) << c.name;
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3) << c.name;
        node->removeFromParent();
    }
}

// --- appearance --------------------------------------------------------------------------

class QuadRecorder : public Renderer {
public:
    // Forgetting the previous frame here means that after stepping, the list holds exactly the
    // last frame's quads in the order they were drawn.
    void beginFrame(Size) override { quads.clear(); }
    void submitQuad(const QuadCommand& quad) override { quads.push_back(quad); }
    void endFrame() override {}
    std::vector<QuadCommand> quads;
};

TEST_F(NodeTest, OpacityAndColourStayWithTheNodeWhileHidingHidesTheSubtree) {
    auto recorder = std::make_unique<QuadRecorder>();
    // Taken before the pointer is moved away. The object itself stays where it is, so the
    // reference is good for as long as the director keeps this renderer.
    QuadRecorder& drawn = *recorder;
    app_.director().setRenderer(std::move(recorder));
    Texture* picture = Texture::createWithImage({2, 2, std::vector<uint8_t>(16, 255)}, "dot");
    Sprite* parent = Sprite::createWithTexture(picture);
    Sprite* child = Sprite::createWithTexture(picture);
    parent->addChild(child);
    scene_->addChild(parent);

    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    app_.stepFrames(1);
    ASSERT_EQ(drawn.quads.size(), 2u);
    // The parent is drawn first because the child's z is not below zero. The second quad stays
    // white and opaque: tint and opacity are not passed down.
    EXPECT_EQ(drawn.quads[0].color, (Color4B{255, 0, 0, 128}));
    EXPECT_EQ(drawn.quads[1].color, (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(child->getOpacity(), 255);

    // At zero opacity the parent submits no quad at all, which leaves the child's as the single
    // one.
    parent->setOpacity(0);  // an invisible hit box: its children still show
    app_.stepFrames(1);
    EXPECT_EQ(drawn.quads.size(), 1u);

    // The child's own settings are untouched, yet it must vanish with its parent.
    parent->setVisible(false);
    app_.stepFrames(1);
    EXPECT_TRUE(drawn.quads.empty());
}

// A picture of `width` x `height` clear pixels with the given ones set to
// `alpha` (all channels).
Image pictureWith(int width, int height, std::vector<std::pair<int, int>> set, uint8_t alpha) {
    Image image{width, height,
                std::vector<uint8_t>(static_cast<std::size_t>(width * height * 4), 0)};
    // Fills the four bytes of a pixel at once: (3, 2) in a picture 8 wide starts at byte (2 * 8 +
    // 3) * 4 = 76.
    for (const auto& [x, y] : set) std::fill_n(image.rgba.begin() + (y * width + x) * 4, 4, alpha);
    return image;
}

// Whether the picture is opaque and where it is not clear, one pixel of
// margin kept for filtering, clamped to the picture.
TEST(TextureSurvey, FindsOpacityAndTheVisibleBox) {
    std::vector<std::pair<int, int>> all;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) all.emplace_back(x, y);
    // The list was filled row by row, so leaving out the first entry clears pixel (0, 0).
    std::vector<std::pair<int, int>> allButOne(all.begin() + 1, all.end());
    // Boxes give left, top, right, bottom, the last two exclusive. The dot at (3, 2) covers 3 to 4
    // and 2 to 3, and one pixel of margin makes that {2, 1, 5, 4}. At (7, 5) the margin would
    // reach 9 and 7 and is cut to 8 and 6. The pair with alpha 9 shows that even a faint pixel
    // counts as visible.
    const struct {
        const char* name;
        Image image;
        bool opaque;
        PixelBox visible;
    } cases[] = {
        {"opaque", pictureWith(8, 6, all, 255), true, {0, 0, 8, 6}},
        {"half clear all over", pictureWith(8, 6, all, 128), false, {0, 0, 8, 6}},
        {"one clear corner", pictureWith(8, 6, allButOne, 255), false, {0, 0, 8, 6}},
        {"one dot inside", pictureWith(8, 6, {{3, 2}}, 255), false, {2, 1, 5, 4}},
        {"two dots far apart", pictureWith(8, 6, {{1, 4}, {6, 1}}, 9), false, {0, 0, 8, 6}},
        {"a dot in the corner", pictureWith(8, 6, {{7, 5}}, 255), false, {6, 4, 8, 6}},
        {"clear all over", pictureWith(8, 6, {}, 0), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The survey is checked by itself and again through a finished texture, since both must
        // report the same values.
        const std::shared_ptr<DecodedImage> decoded = Texture::examine(c.image);
        EXPECT_EQ(decoded->opaque, c.opaque);
        EXPECT_EQ(decoded->visible, c.visible);
        Texture* texture = Texture::createWithImage(c.image, "survey");
        EXPECT_EQ(texture->isOpaque(), c.opaque);
        EXPECT_EQ(texture->visibleBox(), c.visible);
    }
    AutoreleasePool::instance().drain();  // no frame here takes the textures away
}

// A sprite draws only its picture's visible box where clear pixels change
// nothing, and every corner shows the texel the whole picture shows there,
// flipped or not; where they would change something (premultiplied
// blending adds their colour, a blend without the destination replaces it)
// it draws all of it, and a picture clear all over not at all.
TEST_F(NodeTest, ASpriteDrawsOnlyWhereItsPictureIsNotClear) {
    auto recorder = std::make_unique<QuadRecorder>();
    QuadRecorder& drawn = *recorder;
    app_.director().setRenderer(std::move(recorder));
    // Held here because the pool lets go of the texture after the first frame and each round
    // removes its sprite.
    const RefPtr<Texture> dot =
        Texture::createWithImage(pictureWith(10, 8, {{3, 2}, {5, 4}}, 255), "dots");
    // The dots cover columns 3 to 6 and rows 2 to 5, so with the margin the box is {2, 1, 7, 6}.
    // Flipping changes where the texels appear, not which ones are needed, so the expected box
    // stays the same.
    const struct {
        bool flipX, flipY;
        BlendFunc blend;
        PixelBox expected;  // the texels the quad covers
    } cases[] = {
        {false, false, BlendFunc::alphaNonPremultiplied(), {2, 1, 7, 6}},
        {true, false, BlendFunc::alphaNonPremultiplied(), {2, 1, 7, 6}},
        {false, true, BlendFunc::additive(), {2, 1, 7, 6}},
        {true, true, BlendFunc::alphaNonPremultiplied(), {2, 1, 7, 6}},
        {false, false, BlendFunc::holeCutting(), {2, 1, 7, 6}},
        {false, false, BlendFunc::alphaPremultiplied(), {0, 0, 10, 8}},
        {false, false, {BlendFunc::kSrcAlpha, BlendFunc::kZero}, {0, 0, 10, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY << " blend " << c.blend.src);
        Sprite* sprite = Sprite::createWithTexture(dot.get());
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setBlendFunc(c.blend);
        // Offset, uneven scale and a slanted angle together keep swapped corners or axes from
        // landing in the right place by accident.
        sprite->setPosition({100, 80});
        sprite->setScale(3, 2);
        sprite->setRotation(30);
        scene_->addChild(sprite);
        app_.stepFrames(1);
        ASSERT_EQ(drawn.quads.size(), 1u);
        const QuadCommand& quad = drawn.quads[0];
        // Where the whole picture's texel (u, v) lands: v = 0 is its top row.
        const AffineTransform toWorld = sprite->nodeToWorldTransform();
        // Undoes the flip, then turns a texture coordinate into a point of the 10 x 8 node. Node y
        // points up while v points down: unflipped, the box corner (0.2, 0.125) becomes the local
        // point (2, 7).
        const auto whole = [&](Vec2 uv) {
            const float u = c.flipX ? 1 - uv.x : uv.x;
            const float v = c.flipY ? uv.y : 1 - uv.y;
            return toWorld.apply({u * 10, v * 8});
        };
        for (int i = 0; i < 4; ++i) {
            const Vec2 expected = whole(quad.uv[i]);
            EXPECT_NEAR(quad.corners[i].x, expected.x, 1e-3) << "corner " << i;
            EXPECT_NEAR(quad.corners[i].y, expected.y, 1e-3) << "corner " << i;
        }
        // Corners 0 and 1 supply the two u values, corners 0 and 2 the two v values. Flipping can
        // swap which of a pair is smaller, hence min and max.
        const float uMin = std::min({quad.uv[0].x, quad.uv[1].x}),
                    uMax = std::max(quad.uv[0].x, quad.uv[1].x);
        const float vMin = std::min(quad.uv[0].y, quad.uv[2].y),
                    vMax = std::max(quad.uv[0].y, quad.uv[2].y);
        // Multiplying by the picture's size turns coordinates back into texels: 0.2 * 10 = 2.
        EXPECT_FLOAT_EQ(uMin * 10, static_cast<float>(c.expected.left));
        EXPECT_FLOAT_EQ(uMax * 10, static_cast<float>(c.expected.right));
        EXPECT_FLOAT_EQ(vMin * 8, static_cast<float>(c.expected.top));
        EXPECT_FLOAT_EQ(vMax * 8, static_cast<float>(c.expected.bottom));
        sprite->removeFromParent();
    }
    // The earlier sprites have been removed, so any quad in this frame would come from the clear
    // picture.
    scene_->addChild(
        Sprite::createWithTexture(Texture::createWithImage(pictureWith(4, 4, {}, 0), "clear")));
    app_.stepFrames(1);
    EXPECT_TRUE(drawn.quads.empty());
}

// --- ownership ----------------------------------------------------------------------------

TEST_F(NodeTest, RemovedNodeIsFreedOnceNothingHoldsIt) {
    Node* node = CountedNode::create();
    scene_->addChild(node);
    // The frame makes the pool drop its reference, so the tree is the sole owner and the removal
    // below has to free the node at once.
    app_.stepFrames(1);
    ASSERT_EQ(CountedNode::alive, 1);
    node->removeFromParent();
    EXPECT_EQ(CountedNode::alive, 0) << "the tree held the last reference";

    Node* kept = CountedNode::create();
    scene_->addChild(kept);
    kept->retain();
    kept->removeFromParent();
    // Steps past the point where the pool could still be keeping the node alive, so just the
    // explicit retain is left.
    app_.stepFrames(1);
    EXPECT_EQ(CountedNode::alive, 1) << "game code still holds it";
    kept->release();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(NodeTest, RemovingASubtreeStopsItsActionsAndSchedulesAndFreesIt) {
    Node* branch = CountedNode::create();
    Node* leaf = CountedNode::create();
    branch->addChild(leaf);
    scene_->addChild(branch);
    // Counts calls of the schedule below, one for each frame stepped.
    int ticks = 0;
    // The action lasts a full second, so ten frames later it is still under way when the branch is
    // removed.
    leaf->runAction(MoveBy::create(1.0, {60, 0}));
    leaf->schedule([&](float) { ++ticks; }, "tick");
    branch->runAction(ScaleTo::create(1.0, 2.0f));
    app_.stepFrames(10);
    ASSERT_EQ(ticks, 10);
    const Vec2 stoppedAt = leaf->getPosition();

    branch->removeFromParent();
    EXPECT_EQ(leaf->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(leaf->isScheduled("tick"));
    EXPECT_EQ(leaf->getPosition(), stoppedAt);
    // A schedule that survived the removal would bring the count to 11 here.
    app_.stepFrames(1);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(NodeTest, RemoveAllChildrenFreesThemAll) {
    for (int i = 0; i < 3; ++i) scene_->addChild(CountedNode::create());
    // Without this frame the pool would still hold the nodes and the count could not reach zero on
    // removal.
    app_.stepFrames(1);
    scene_->removeAllChildren();
    EXPECT_TRUE(scene_->getChildren().empty());
    EXPECT_EQ(CountedNode::alive, 0);
}

}  // namespace

// Memory follows the scene on top: a covered scene's pictures loaded by name
// are given back and come again, at the same size, when it is on top again;
// a picture made at run time (a render target) stays.
TEST(SpriteMemory, ACoveredSceneGivesBackItsPicturesAndGetsThemAgain) {
    HeadlessApp app;
    int decoded = 0;
    // Stands in for real decoding: it ignores the path, counts the call and returns a white 2 x 3
    // picture of 24 bytes.
    app.director().textureCache().setDecoder([&](const std::string&) {
        ++decoded;
        return Image{2, 3, std::vector<uint8_t>(2 * 3 * 4, 255)};
    });
    // With the root as search path, the name used below resolves to a file that exists on Linux,
    // so the lookup succeeds and the decoder is reached.
    app.director().textureCache().setSearchPaths({"/"});
    Scene* below = Scene::create();
    Sprite* byName = Sprite::create("proc/self/exe");  // any file the decoder above "reads"
    // Made from pixels with no file behind it, so it could not be loaded again and must survive
    // being covered.
    Texture* madeHere = Texture::createWithImage({1, 1, {1, 2, 3, 4}});
    Sprite* byTexture = Sprite::createWithTexture(madeHere);
    below->addChild(byName);
    below->addChild(byTexture);
    app.director().runWithScene(below);
    app.stepFrames(1);
    ASSERT_TRUE(byName->getTexture());
    app.director().textureCache().purgeAll();  // as every scene switch does

    app.director().pushScene(Scene::create());
    app.stepFrames(1);
    EXPECT_EQ(byName->getTexture(), nullptr) << "a covered scene kept its picture";
    // The size outlives the picture, so layout that depends on it does not shift while the scene
    // is covered.
    EXPECT_EQ(byName->getContentSize(), Size(2, 3));
    EXPECT_EQ(byTexture->getTexture(), madeHere);

    app.director().popScene();
    app.stepFrames(1);
    ASSERT_TRUE(byName->getTexture());
    EXPECT_EQ(byName->getContentSize(), Size(2, 3));
    EXPECT_EQ(byName->getFileName(), "proc/self/exe");
    // One decode when the sprite was created and one when its scene came back; the purge in
    // between had emptied the cache.
    EXPECT_EQ(decoded, 2);
}

// A switch purges the cache while the scene below still shows its pictures:
// the new scene gets those same textures instead of decoding them again, and
// a picture nobody holds any more is decoded afresh.
TEST(SpriteMemory, APurgedPictureStillShownIsFoundAgainWithoutDecoding) {
    HeadlessApp app;
    int decoded = 0;
    app.director().textureCache().setDecoder([&](const std::string&) {
        ++decoded;
        return Image{2, 3, std::vector<uint8_t>(2 * 3 * 4, 255)};
    });
    app.director().textureCache().setSearchPaths({"/"});
    Scene* below = Scene::create();
    Sprite* shown = Sprite::create("proc/self/exe");
    below->addChild(shown);
    app.director().runWithScene(below);
    app.stepFrames(1);
    ASSERT_EQ(decoded, 1);

    app.director().textureCache().purgeAll();
    Sprite* again = Sprite::create("proc/self/exe");
    // The cache was emptied, but the first sprite still holds the texture, so it must be found
    // again and shared.
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(again->getTexture(), shown->getTexture());

    // All holders have to go before the next decode: the shown sprite here, the second one with
    // the frame, and the cache's own hold with the purge.
    below->removeAllChildren();
    app.stepFrames(1);  // `again` was never added: it goes with the frame
    app.director().textureCache().purgeAll();
    EXPECT_TRUE(Sprite::create("proc/self/exe")->getTexture());
    // With nobody left holding the texture, the last create had to decode a second time.
    EXPECT_EQ(decoded, 2);
}
