#include "VEX_HttpServer/WebServer.h"

void StartWebServer() {}
void StopWebServer() {}
