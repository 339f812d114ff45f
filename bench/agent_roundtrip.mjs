// Round trip of agent tool calls: MCP client → brelo_mcp → bridge → handler → back.
// Run after the build (scripts/setup.sh installs the client library):
//   node build/mcp-e2e/agent_roundtrip.mjs build/bin ../shared/media
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const [binDir, media] = process.argv.slice(2);
const home = fs.mkdtempSync(path.join(os.tmpdir(), "brelo-bench-"));
const editor = spawn(path.join(binDir, "Brelo"), ["--headless"], { env: { ...process.env, HOME: home }, stdio: "inherit" });
while (!fs.existsSync(path.join(home, ".brelo", "brelo-win-ipc.json"))) await new Promise((r) => setTimeout(r, 50));

const client = new Client({ name: "brelo-bench", version: "1.0.0" });
await client.connect(new StdioClientTransport({ command: path.join(binDir, "brelo_mcp"), env: { ...process.env, HOME: home } }));

async function median(label, runs, call) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = process.hrtime.bigint();
    const result = await call(i);
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
    if (result.isError) throw new Error(`${label}: ${result.content[0].text}`);
  }
  times.sort((a, b) => a - b);
  console.log(`${label}: median ${times[runs >> 1].toFixed(2)} ms over ${runs} calls`);
}

try {
  await client.callTool({ name: "open_photos", arguments: { paths: [path.join(media, "landscape-24mp-city-night.jpg")] } });
  await median("list_sessions", 100, () => client.callTool({ name: "list_sessions", arguments: {} }));
  await median("set_basic_adjustments", 20, (i) =>
    client.callTool({ name: "set_basic_adjustments", arguments: { params: { exposure: (i % 10) / 10 } } }));
  // The edit as the agent sees it: a change, then the 1024-px preview rendered with it.
  await median("set_basic_adjustments + render_preview", 20, async (i) => {
    await client.callTool({ name: "set_basic_adjustments", arguments: { params: { exposure: (i % 10) / 10 } } });
    return client.callTool({ name: "render_preview", arguments: {} });
  });
} finally {
  await client.close();
  editor.kill("SIGTERM");
  fs.rmSync(home, { recursive: true, force: true });
}
