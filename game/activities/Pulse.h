#pragma once
// The quick pulse that marks a tool or an ingredient: forever, scale-to `to`
// over 0.2 s, then back to 1.0 over 0.2 s.
namespace engine {
class Node;
}

void pulse(engine::Node* node, float to);
