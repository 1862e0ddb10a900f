// Prints the address the server would advertise (run by the tests inside a
// network namespace without any route).
#include "lan/adresse_locale.hpp"

#include <iostream>

int main() { std::cout << veldor::lan::detecter_ip_locale() << '\n'; }
