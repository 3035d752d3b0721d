/*
 * Checks that a message sent by name climbs from an object through its ancestors and calls each
 * component with a matching method that takes no arguments. The fixture registers the methods
 * under their names, and the receivers write to one shared list, which shows who was called and in
 * what order.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/OperationRegistry.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::GameObject;

std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

class Listener : public eng::Component {
public:
    void Ping() { Heard().push_back(gameObject()->Name() + " " + tag); }
    std::string tag;
};

// Has a "Ping" too, but one that wants an argument: no message reaches it.
class Counter : public eng::Component {
public:
    void Ping(int) { Heard().push_back("counter"); }
};

class SendMessageTest : public testsupport::EngineTest {
protected:
    SendMessageTest() {
        eng::OperationRegistry::Register<Listener>("Ping", &Listener::Ping);
        // Registered under the same name on purpose: a match by name alone would not be enough to
        // tell the two apart.
        eng::OperationRegistry::Register<Counter>("Ping", &Counter::Ping);
        // The list is static and keeps its entries from one test to the next.
        Heard().clear();
    }
};

TEST_F(SendMessageTest, SendMessageUpwards_CallsEveryReceiverOnSelfAndAncestors) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Listener>()->tag = "a";
    root->AddComponent<Listener>()->tag = "b";
    GameObject* middle = GameObject::Create("Middle", root->transform());
    // Middle has no usable receiver, which must neither stop the climb nor log anything.
    middle->AddComponent<Counter>();
    GameObject* leaf = GameObject::Create("Leaf", middle->transform());
    leaf->AddComponent<Listener>()->tag = "c";
    GameObject* sibling = GameObject::Create("Sibling", root->transform());
    sibling->AddComponent<Listener>()->tag = "never";

    eng::LogCapture log;
    leaf->SendMessageUpwards("Ping");
    // The sender's own object comes first, then the ancestors, and two receivers on one object are
    // called in the order they were added.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Leaf c", "Root a", "Root b"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SendMessageTest, SendMessageUpwards_WithoutReceiver_LogsAnError) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Counter>();
    GameObject* leaf = GameObject::Create("Leaf", root->transform());

    eng::LogCapture log;
    leaf->SendMessageUpwards("Ping");
    // No component registers "Pong", while "Ping" exists only with an argument; both end in the
    // same error.
    leaf->SendMessageUpwards("Pong");
    EXPECT_TRUE(Heard().empty());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
    EXPECT_TRUE(log.Contains("SendMessage Ping has no receiver!"));
    EXPECT_TRUE(log.Contains("SendMessage Pong has no receiver!"));
    EXPECT_TRUE(log.Contains("Leaf"));
}

} // namespace
