// An agent's whole session: the official MCP client drives brelo_mcp over stdio, which
// drives a headless Brelo through the bridge. Every result is checked, and every file
// written is opened and checked.
// Usage: node end_to_end.mjs BIN_DIR MEDIA_DIR
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const [binDir, media] = process.argv.slice(2);
const home = fs.mkdtempSync(path.join(os.tmpdir(), "brelo-e2e-"));
const out = path.join(home, "out");
fs.mkdirSync(out);
const discovery = path.join(home, ".brelo", "brelo-win-ipc.json");

function connect() {
  const transport = new StdioClientTransport({
    command: path.join(binDir, "brelo_mcp"),
    env: { ...process.env, HOME: home },
    stderr: "inherit",
  });
  const client = new Client({ name: "brelo-e2e", version: "1.0.0" });
  return client.connect(transport).then(() => client);
}

// A tool's text result, parsed; a tool error fails the test with its text.
async function call(client, name, args = {}) {
  const result = await client.callTool({ name, arguments: args });
  const text = result.content.find((item) => item.type === "text")?.text ?? "";
  assert.ok(!result.isError, `${name} failed: ${text}`);
  return { json: JSON.parse(text), content: result.content };
}

// Width and height from a JPEG's frame header.
function jpegSize(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.readUInt16BE(0), 0xffd8, `${file} is not a JPEG`);
  for (let at = 2; at < bytes.length; ) {
    const marker = bytes.readUInt16BE(at);
    const length = bytes.readUInt16BE(at + 2);
    if (marker >= 0xffc0 && marker <= 0xffc3) return [bytes.readUInt16BE(at + 7), bytes.readUInt16BE(at + 5)];
    at += 2 + length;
  }
  throw new Error(`${file} has no frame header`);
}

function waitForExit(child) {
  return new Promise((resolve) => child.on("exit", resolve));
}

async function waitForDiscoveryFile() {
  for (let waited = 0; !fs.existsSync(discovery); waited += 50) {
    assert.ok(waited < 20000, "Brelo wrote no discovery file");
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function session() {
  const editor = spawn(path.join(binDir, "Brelo"), ["--headless"], { env: { ...process.env, HOME: home }, stdio: "inherit" });
  await waitForDiscoveryFile(); // else brelo_mcp would start an editor of its own
  const client = await connect();
  try {
    const photoA = path.join(media, "window-hibiscus-lzw.tif");
    const photoB = path.join(media, "orientation", "waterfall-orientation-6.jpg");
    const opened = (await call(client, "open_photos", { paths: [photoA, photoB] })).json;
    assert.equal(opened.opened_ids.length, 2);

    const sessions = (await call(client, "list_sessions")).json;
    assert.equal(sessions.sessions.length, 2);
    assert.equal(sessions.active_id, opened.opened_ids[0]);
    assert.deepEqual([sessions.sessions[1].width, sessions.sessions[1].height], [231, 308]);

    const analysis = (await call(client, "get_image_analysis")).json;
    assert.equal(analysis.width, 768);
    assert.equal(analysis.histogram_luma_16bins.length, 16);
    assert.ok(["neutral", "warm", "cool", "greenish", "magenta"].includes(analysis.color_cast_hint));

    const basic = (await call(client, "set_basic_adjustments", { params: { exposure: 0.4, contrast: 15 } })).json;
    assert.equal(basic.basic.exposure, 0.4);
    assert.equal(basic.active_basic_tab, 0);

    const curves = (await call(client, "add_layer", {
      kind: "curves",
      params: { rgb: [{ x: 0, y: 0.05 }, { x: 0.5, y: 0.55 }, { x: 1, y: 1 }] },
    })).json.layer;
    assert.equal(curves.params.curves.rgb.length, 3);

    const cube = path.join(home, "warm.cube");
    const lattice = [];
    for (let b = 0; b < 2; b++) for (let g = 0; g < 2; g++) for (let r = 0; r < 2; r++) lattice.push(`${r} ${g * 0.9} ${b * 0.8}`);
    fs.writeFileSync(cube, `LUT_3D_SIZE 2\n${lattice.join("\n")}\n`);
    const lut = (await call(client, "add_layer", { kind: "lut", params: { path: cube, displayName: "warm" }, opacity: 60 })).json.layer;
    assert.equal(lut.params.lut.path, cube);
    assert.equal(lut.opacity, 60);

    const updated = (await call(client, "update_layer", { layer_id: curves.id, blend_mode: "softLight", name: "Lift" })).json.layer;
    assert.equal(updated.blendMode, "softLight");
    assert.equal(updated.name, "Lift");

    const look = (await call(client, "apply_preset", { preset_key: "warmFilm" })).json;
    assert.equal(look.state.layers.length, 2);
    const presetFile = path.join(home, "preset.json");
    fs.writeFileSync(presetFile, JSON.stringify({ basic: { exposure: 1 }, layers: [{ kind: "invert" }] }));
    const preset = (await call(client, "apply_preset", { preset_path: presetFile })).json;
    assert.equal(preset.state.basic.exposure, 1);
    assert.equal(preset.state.layers[0].kind, "invert");

    const preview = await call(client, "render_preview", { max_side: 400 });
    const image = preview.content.find((item) => item.type === "image");
    assert.equal(image.mimeType, "image/jpeg");
    assert.ok(Buffer.from(image.data, "base64").readUInt16BE(0) === 0xffd8);
    assert.equal(preview.json.base64, undefined);
    assert.deepEqual([preview.json.width, preview.json.height], [400, 267]);

    const crop = (await call(client, "set_crop", { quarter_turns: 1, width: 0.8 })).json.crop;
    assert.equal(crop.quarterTurns, 1);
    assert.equal((await call(client, "undo")).json.can_redo, true);
    assert.equal((await call(client, "get_edit_state")).json.state.crop.quarterTurns, 0);
    await call(client, "redo");
    assert.equal((await call(client, "get_edit_state")).json.state.crop.quarterTurns, 1);

    const sample = (await call(client, "sample_color", { x: 0.5, y: 0.5, source: "original" })).json;
    assert.match(sample.hex, /^#[0-9A-F]{6}$/);
    const wb = (await call(client, "auto_white_balance", { x: 0.5, y: 0.5 })).json;
    assert.ok(Math.abs(wb.temperature) <= 100 && Math.abs(wb.tint) <= 100);

    const jpeg = path.join(out, "single.jpg");
    await call(client, "export_photo", { output_path: jpeg, format: "jpg", quality: 0.9 });
    assert.deepEqual(jpegSize(jpeg), [410, 768]); // turned, 0.8 of the width
    const tiff = path.join(out, "single.tiff");
    assert.equal((await call(client, "export_photo", { output_path: tiff, format: "tiff", max_side: 300 })).json.format, "TIFF");
    const tiffInfo = execFileSync("tiffinfo", [tiff]).toString();
    assert.match(tiffInfo, /Bits\/Sample: 16/);
    assert.match(tiffInfo, /Image Width: 160 Image Length: 300/);

    const batch = (await call(client, "batch_export", { output_dir: out, max_side: 200 })).json;
    assert.equal(batch.count, 2);
    for (const file of batch.files) assert.equal(Math.max(...jpegSize(file)), 200);

    const cubeOut = path.join(out, "graded.cube");
    assert.equal((await call(client, "export_lut", { output_path: cubeOut, size: 5 })).json.size, 5);
    const lines = fs.readFileSync(cubeOut, "utf8").split("\n");
    assert.equal(lines[1], 'TITLE "graded"');
    assert.equal(lines.length, 5 + 125 + 1);

    assert.equal((await call(client, "close_session")).json.closed_id, opened.opened_ids[0]);
    assert.equal((await call(client, "list_sessions")).json.sessions.length, 1);
  } finally {
    await client.close();
    editor.kill("SIGTERM");
    await waitForExit(editor);
  }
  assert.ok(!fs.existsSync(discovery), "the discovery file outlived the editor");
}

// With no editor running, the first tool call starts the Brelo beside brelo_mcp.
async function startsTheEditor() {
  const client = await connect();
  try {
    const ping = await call(client, "list_sessions");
    assert.deepEqual(ping.json.sessions, []);
  } finally {
    await client.close();
    const { pid } = JSON.parse(fs.readFileSync(discovery, "utf8"));
    process.kill(pid, "SIGTERM");
  }
}

try {
  await session();
  await startsTheEditor();
  console.log("end-to-end: ok");
} finally {
  await new Promise((resolve) => setTimeout(resolve, 500));
  fs.rmSync(home, { recursive: true, force: true });
}
