// How freed large buffers go back to the system, so that a burst of large
// request bodies does not stay in the process's memory once they are gone.
#pragma once

namespace veldor::plateforme {

// Called once before large buffers are made; later calls change nothing.
void rendre_grands_tampons_au_systeme();

}  // namespace veldor::plateforme
