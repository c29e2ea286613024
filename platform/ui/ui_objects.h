#pragma once
// Shorthands for building user interfaces in scenes and tests.

#include <string>

namespace pl {

class Canvas;
class Engine;
class GameObject;
class RectTransform;

// A new shown root object with a RectTransform and a Canvas.
Canvas& createCanvas(Engine& engine, std::string name);
// A new shown object with a RectTransform under `parent` (a canvas or another rectangle).
RectTransform& createUiObject(Engine& engine, std::string name, GameObject& parent);

}  // namespace pl
