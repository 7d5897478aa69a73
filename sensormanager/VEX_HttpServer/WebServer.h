#pragma once

// The sensor manager's HTTP server on port 8000. This build has no endpoints yet: start
// and stop only mark the server's place in the start-up and shut-down order.
void StartWebServer();
void StopWebServer();
