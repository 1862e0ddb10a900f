// Lower case of Unicode characters by the system's own tables.
#pragma once

namespace veldor::plateforme {

// `c` in lower case (itself when it has none), whatever the process's locale.
char32_t minuscule_unicode(char32_t c);

}  // namespace veldor::plateforme
