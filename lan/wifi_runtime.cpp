#include "lan/wifi_runtime.hpp"
