// Things of the play screen's room that move on their own or at a child's wish: a balloon that
// drifts about (TweenFly), a fish that swims round the viewer by itself (Fish), balls to throw
// that bounce away and pop on the floor (Kuvvet, BallLauncher, a "ground" trigger on the tap
// surface), and the feeding buttons of the bottom pop-out (AnimParameterTrue / False).

#include "behaviours/TweenFly.h"
#include "content/generator/creature_factory.h"
#include "game/BallLauncher.h"
#include "game/Fish.h"
#include "game/Kuvvet.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/button.h"
#include "scenes/play_generated.h"
#include "scenes/play_screen.h"
#include "scenes/play_screen_names.h"
#include "scenes/play_widgets.h"

namespace pellora::play {

namespace {

// The fish's round: a steady pull of 0.5 toward the viewer keeps a fish 20 units out that
// swims 3.2 units a second across the pull on a round about 40 s long.
constexpr float kSwimRadius = 20;
constexpr float kSwimDepth = -6;  // below the eyes, where the tilted view sees it
constexpr float kSwimSpeed = 3.16f;

void drawn(pl::GameObject& o, pl::Mesh mesh, pl::Color color) {
    auto m = std::make_shared<pl::Material>(o.name());
    m->setColor(color);
    o.addComponent<pl::MeshRenderer>(pl::shareMesh(std::move(mesh)), std::move(m));
}

void balloon(PlayScreen& s) {
    pl::GameObject& b = s.engine.createObject(kBalloon);
    b.setPosition({6, -6, 30});
    drawn(b, pl::makeSphere(1, 10, 14), pl::Color(0.95f, 0.3f, 0.4f, 1));
    pl::GameObject& string = s.engine.createObject("String", &b);
    string.setLocalPosition({0, -2, 0});
    drawn(string, pl::makeCylinder(0.04f, 2, 6), pl::Color(0.9f, 0.9f, 0.9f, 1));
    b.addComponent<TweenFly>();
}

void swimmer(PlayScreen& s) {
    pl::GameObject& fish = s.engine.createObject(kFreeFish);
    fish.setPosition({0, kSwimDepth, kSwimRadius});
    // A body without a collider: it swims through things, and a tap never meets it.
    auto& body = fish.addComponent<pl::Rigidbody>();
    body.useGravity = false;
    body.setVelocity({kSwimSpeed, 0, 0});
    fish.addComponent<Fish>();
    // The body of the first fish of the catalogue, drawn by the generator.
    pl::GameObject& model = s.engine.createObject("Body", &fish);
    for (const CreatureEntry& c : s.catalogue.creatures)
        if (c.kind == CreatureKind::Fish) {
            playFactory(s).buildParts(c.index, model);
            break;
        }
}

void balls(PlayScreen& s, pl::GameObject& holder) {
    pl::Engine& e = s.engine;
    // The floor a ball pops on: a trigger round the tap surface, moving with it, which a ball
    // at rest on the surface reaches into.
    pl::GameObject& ground = e.createObject(kGround, s.rayPlane);
    ground.setTag(kGroundTag);
    auto& floor = ground.addComponent<pl::BoxCollider>();
    floor.isTrigger = true;
    floor.size = {400, 0.6f, 400};

    pl::GameObject& ball = e.createObject(kBallTemplate, &holder);
    drawn(ball, pl::makeSphere(0.8f, 10, 14, pl::Color(1, 0.85f, 0.2f, 1)), pl::Color(1, 1, 1, 1));
    ball.addComponent<pl::SphereCollider>().radius = 0.8f;
    ball.addComponent<pl::Rigidbody>().mass = 0.5f;
    ball.addComponent<Kuvvet>();

    auto& launcher = s.sceneObj->addComponent<BallLauncher>();
    launcher.ballTemplate = &ball;
    launcher.selectPlaneObj = s.plane;
    launcher.cam = s.camera;
}

}  // namespace

void buildPlayLife(PlayScreen& s) {
    pl::GameObject* holder = s.engine.findAny(kWorldTemplates);
    balloon(s);
    swimmer(s);
    if (holder && s.rayPlane) balls(s, *holder);
}

}  // namespace pellora::play
