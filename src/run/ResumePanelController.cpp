#include "run/ResumePanelController.hpp"
