// Lists the allowed commands, runs one with its arguments and shows the record it returns.
"use strict";

const commandsPath = "/api/v1/endtest/commands";
let commands = [];

function show(text) {
  document.getElementById("record").textContent = text;
}

function showUsage() {
  const chosen = commands.find((c) => c.name === document.getElementById("command").value);
  document.getElementById("usage").textContent = chosen ? chosen.usage : "";
}

async function loadCommands() {
  const reply = await fetch(commandsPath);
  commands = reply.ok ? await reply.json() : [];
  const select = document.getElementById("command");
  select.replaceChildren(...commands.map((c) => new Option(c.name, c.name)));
  showUsage();
  if (!reply.ok) show("The command list could not be read (" + reply.status + ").");
}

async function runCommand() {
  const name = document.getElementById("command").value;
  const args = document.getElementById("args").value.split("\n").filter((line) => line.length > 0);
  show("Running " + name + " ...");
  const reply = await fetch(commandsPath + "/" + encodeURIComponent(name), {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ args }),
  });
  const text = await reply.text();
  try {
    show(reply.status + "\n" + JSON.stringify(JSON.parse(text), null, 2));
  } catch (error) {
    show(reply.status + "\n" + text);
  }
}

document.getElementById("command").addEventListener("change", showUsage);
document.getElementById("run").addEventListener("click", runCommand);
loadCommands();
