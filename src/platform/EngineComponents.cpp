// A component class registers where its header is compiled: this is the place for the engine's
// components that have no source file of their own.
#include "platform/Camera.hpp"
#include "platform/Image.hpp"
#include "platform/Light.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Panel.hpp"
#include "platform/Text.hpp"
