// Stand-in game for developing browser_test.py: a menu with Play and two language
// buttons, a run with a submarine that steps between lanes on swipes and a Fire
// button that scores. It exposes the same window.hadal hook as the real page.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const ctx = canvas.getContext("2d");
  const LANGUAGES = { English: "10", Russian: "30" };
  const TEXT = {
    "10": { Play: "Play", Fire: "Fire", title: "HADAL" },
    "30": { Play: "Играть", Fire: "Огонь", title: "ХАДАЛ" },
  };

  const state = {
    running: false, scene: "", score: null, frames: 0, firstFrameMs: null,
    error: null, lane: 1, bubbles: [], shots: [],
  };

  function setting(key) {
    try { return localStorage.getItem("hadal." + key); } catch (e) { return null; }
  }
  function store(key, value) {
    try { localStorage.setItem("hadal." + key, String(value)); }
    catch (e) { console.error("Hadal: saves could not be stored: " + e); }
  }
  function locale() { return TEXT[setting("locale")] ? setting("locale") : "10"; }

  // Buttons in CSS pixels, laid out for the current viewport each frame.
  function buttons() {
    const w = window.innerWidth, h = window.innerHeight;
    if (state.scene === "Mein_Menu") {
      return [
        { name: "Play", x: w / 2 - 90, y: h / 2 - 30, w: 180, h: 60, color: "#2a9d8f" },
        { name: "English", x: 20, y: h - 70, w: 110, h: 50, color: "#457b9d" },
        { name: "Russian", x: 140, y: h - 70, w: 110, h: 50, color: "#e76f51" },
      ];
    }
    if (state.scene === "Game") {
      return [{ name: "Fire", x: w - 150, y: h - 150, w: 120, h: 120, color: "#d62828" }];
    }
    return [];
  }
  function hit(x, y) {
    return buttons().find((b) => x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) || null;
  }

  function press(name) {
    if (name === "Play") { state.scene = "Game"; state.score = 0; state.lane = 1; }
    else if (name === "Fire") { state.shots.push({ lane: state.lane, x: 120 }); state.score += 10; }
    else if (LANGUAGES[name]) store("locale", LANGUAGES[name]);
  }
  function swipe(dy) {
    if (state.scene !== "Game") return;
    state.lane = Math.max(0, Math.min(2, state.lane + (dy < 0 ? -1 : 1)));
  }

  // A press on a button acts on touchstart; a finger that travels is a swipe.
  const touches = new Map();
  canvas.addEventListener("touchstart", (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const b = hit(t.clientX, t.clientY);
      touches.set(t.identifier, { x: t.clientX, y: t.clientY, onButton: !!b });
      if (b) press(b.name);
    }
  }, { passive: false });
  canvas.addEventListener("touchend", (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const start = touches.get(t.identifier);
      touches.delete(t.identifier);
      if (!start || start.onButton) continue;
      const dy = t.clientY - start.y;
      if (Math.abs(dy) > 40) swipe(dy);
    }
  }, { passive: false });
  canvas.addEventListener("mousedown", (e) => {
    const b = hit(e.clientX, e.clientY);
    if (b) press(b.name);
  });
  window.addEventListener("keydown", (e) => {
    if (e.key === "ArrowUp") swipe(-1);
    else if (e.key === "ArrowDown") swipe(1);
    else if (e.key === " ") press("Fire");
  });

  function draw(now) {
    const dpr = window.devicePixelRatio || 1;
    const w = window.innerWidth, h = window.innerHeight;
    if (canvas.width !== Math.round(w * dpr) || canvas.height !== Math.round(h * dpr)) {
      canvas.width = Math.round(w * dpr);
      canvas.height = Math.round(h * dpr);
    }
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);

    const sea = ctx.createLinearGradient(0, 0, 0, h);
    sea.addColorStop(0, state.scene === "Game" ? "#0b4f6c" : "#1d3557");
    sea.addColorStop(1, "#01161e");
    ctx.fillStyle = sea;
    ctx.fillRect(0, 0, w, h);

    while (state.bubbles.length < 40) {
      state.bubbles.push({ x: Math.random() * w, y: h + Math.random() * h, r: 2 + Math.random() * 6 });
    }
    for (const b of state.bubbles) {
      b.y -= 0.6 + b.r * 0.1;
      if (b.y < -10) { b.y = h + 10; b.x = Math.random() * w; }
      ctx.fillStyle = `hsla(${190 + b.r * 4}, 80%, 75%, 0.5)`;
      ctx.beginPath(); ctx.arc(b.x, b.y, b.r, 0, Math.PI * 2); ctx.fill();
    }

    const text = TEXT[locale()];
    if (state.scene === "Mein_Menu") {
      ctx.fillStyle = "#f1faee";
      ctx.font = "bold 48px sans-serif";
      ctx.textAlign = "center";
      ctx.fillText(text.title, w / 2, h / 4);
    } else if (state.scene === "Game") {
      const laneY = (lane) => h * (0.25 + lane * 0.25);
      ctx.fillStyle = "#ffb703";
      ctx.beginPath(); ctx.ellipse(90, laneY(state.lane), 50, 20, 0, 0, Math.PI * 2); ctx.fill();
      ctx.fillStyle = "#fb8500";
      for (const s of state.shots) {
        s.x += 8;
        ctx.fillRect(s.x, laneY(s.lane) - 3, 16, 6);
      }
      state.shots = state.shots.filter((s) => s.x < w);
      ctx.fillStyle = "#f1faee";
      ctx.font = "bold 24px sans-serif";
      ctx.textAlign = "left";
      ctx.fillText(String(state.score), 20, 36);
    }

    ctx.textAlign = "center";
    ctx.font = "bold 20px sans-serif";
    for (const b of buttons()) {
      ctx.fillStyle = b.color;
      ctx.fillRect(b.x, b.y, b.w, b.h);
      ctx.fillStyle = "#ffffff";
      ctx.fillText(text[b.name] || b.name, b.x + b.w / 2, b.y + b.h / 2 + 7);
    }

    state.frames++;
    if (state.firstFrameMs === null) state.firstFrameMs = now;
    requestAnimationFrame(draw);
  }

  window.hadal = {
    status() {
      return {
        scene: state.scene, score: state.score, frames: state.frames, firstFrameMs: state.firstFrameMs,
        running: state.running, quit: false, error: state.error,
      };
    },
    rect(name) {
      const b = buttons().find((b) => b.name === name);
      return b ? { x: b.x, y: b.y, w: b.w, h: b.h } : null;
    },
    setting,
  };

  // Stands in for the runtime coming up: the real page compiles its wasm first, so
  // this one does too, which also shows the server's wasm MIME type is right
  // (streaming compilation refuses anything else).
  WebAssembly.instantiateStreaming(fetch("tiny.wasm"))
    .then(() => {
      state.running = true;
      state.scene = "Mein_Menu";
      requestAnimationFrame(draw);
    })
    .catch((e) => {
      state.error = "tiny.wasm: " + e;
      console.error("Hadal: " + state.error);
    });
})();
