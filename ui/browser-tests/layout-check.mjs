// Larger text in headless Chromium: the text-only zoom the island's webview applies, and a check
// that every text and control on a page is seen whole, where it belongs.

/**
 * Runs in the page before it loads (an init script): the webview's text-only zoom, which grows
 * every font size and every line height given in pixels by `factor` and keeps every box as it
 * is. Each style sheet is rewritten once it has loaded, before the page's chunk runs.
 */
export function zoomText(factor) {
  const scaled = (value) => value.replace(/(-?\d*\.?\d+)px/g, (_, n) => `${Number(n) * factor}px`)
  const rewrite = (rules) => {
    for (const rule of rules) {
      if (rule.cssRules) rewrite(rule.cssRules)
      if (!rule.style) continue
      for (const prop of ['font-size', 'line-height']) {
        const value = rule.style.getPropertyValue(prop)
        if (value.includes('px')) rule.style.setProperty(prop, scaled(value), rule.style.getPropertyPriority(prop))
      }
    }
  }
  const done = new WeakSet()
  const apply = () => {
    for (const sheet of document.styleSheets) {
      if (done.has(sheet)) continue
      try {
        rewrite(sheet.cssRules)
        done.add(sheet)
      } catch {
        // not loaded yet: its load event comes back here
      }
    }
  }
  const watch = (node) => {
    if (node.nodeName === 'LINK' || node.nodeName === 'STYLE') {
      node.addEventListener('load', apply)
      apply()
    }
  }
  new MutationObserver((records) => records.forEach((r) => r.addedNodes.forEach(watch))).observe(document, {
    childList: true,
    subtree: true,
  })
  document.addEventListener('DOMContentLoaded', () => {
    document.documentElement.style.fontSize = `${16 * factor}px`
    apply()
  })
}

/**
 * Runs in the page: what is cut, out of its box or overlapping within `root`, one line each.
 * Each line of text and each control is followed up its ancestors: a box that scrolls or ends a
 * one-line text in an ellipsis shows what it can of it; any other box must hold it whole (a
 * glyph is never clipped, a control never leaves its card). Then no two of what is seen may
 * overlap. Hidden things (display, visibility, opacity 0, visually hidden) are left out, and the
 * marquee's line, which scrolls through its box by design.
 */
export function layoutFaults(rootSelector) {
  const SLACK = 1
  const root = document.querySelector(rootSelector)
  if (!root) return [`no ${rootSelector}`]
  const name = (el) =>
    el.nodeType === 1
      ? `${el.tagName.toLowerCase()}${el.className && typeof el.className === 'string' ? '.' + el.className.trim().split(/\s+/).join('.') : ''}`
      : '#text'
  const hidden = (el) => {
    for (let e = el; e && e !== document.documentElement; e = e.parentElement) {
      const s = getComputedStyle(e)
      if (s.display === 'none' || s.visibility === 'hidden' || Number(s.opacity) === 0) return true
      if (s.clipPath !== 'none') return true // read by assistive technology only
    }
    return false
  }
  const clipsX = (s) => s.overflowX !== 'visible'
  const clipsY = (s) => s.overflowY !== 'visible'
  const scrolls = (v) => v === 'auto' || v === 'scroll'
  const faults = []
  const seen = []
  // A text's own element clips it too; a control is followed from its parent.
  const follow = (el, r, what, from = el) => {
    let { left, right, top, bottom } = r
    if (right - left < 0.5 || bottom - top < 0.5) return
    for (let a = from; a && a !== document.documentElement; a = a.parentElement) {
      const s = getComputedStyle(a)
      if (s.display === 'contents' || s.display === 'inline') continue
      const box = a.getBoundingClientRect()
      const ellipsis = s.textOverflow === 'ellipsis' && clipsX(s)
      const marquee = el.closest('.line-text') && a.classList.contains('music-text')
      if (ellipsis || marquee || scrolls(s.overflowX)) {
        left = Math.max(left, box.left)
        right = Math.min(right, box.right)
      } else if (left < box.left - SLACK || right > box.right + SLACK) {
        faults.push(`${what} "${r.text}" runs out of ${name(a)} sideways (${Math.round(left)}..${Math.round(right)} in ${Math.round(box.left)}..${Math.round(box.right)})`)
        return
      }
      if (scrolls(s.overflowY)) {
        top = Math.max(top, box.top)
        bottom = Math.min(bottom, box.bottom)
      } else if (top < box.top - SLACK || bottom > box.bottom + SLACK) {
        if (clipsY(s) || a === root || a.matches('.card, .item, .box, .control-pill, .modal, .island-container, body'))
          faults.push(`${what} "${r.text}" is cut at ${name(a)}'s ${top < box.top ? 'top' : 'bottom'} (${Math.round(top)}..${Math.round(bottom)} in ${Math.round(box.top)}..${Math.round(box.bottom)})`)
        else continue
        return
      }
      if (right - left < 0.5 || bottom - top < 0.5) return // scrolled out of sight
    }
    seen.push({ el, left, right, top, bottom, text: r.text })
  }
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT)
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const el = node.parentElement
    if (!node.textContent.trim() || el.closest('select, option, script, style') || hidden(el)) continue
    const range = document.createRange()
    range.selectNodeContents(node)
    for (const r of range.getClientRects())
      follow(el, { left: r.left, right: r.right, top: r.top, bottom: r.bottom, text: node.textContent.trim().slice(0, 24) }, 'text')
  }
  for (const el of root.querySelectorAll('button, select, input, [role="switch"], [role="radio"]')) {
    if (hidden(el)) continue
    const r = el.getBoundingClientRect()
    follow(el, { left: r.left, right: r.right, top: r.top, bottom: r.bottom, text: el.getAttribute('aria-label') ?? el.textContent.trim().slice(0, 24) }, name(el), el.parentElement)
  }
  for (let i = 0; i < seen.length; i++)
    for (let j = i + 1; j < seen.length; j++) {
      const a = seen[i]
      const b = seen[j]
      if (a.el === b.el || a.el.contains(b.el) || b.el.contains(a.el)) continue
      const x = Math.min(a.right, b.right) - Math.max(a.left, b.left)
      const y = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top)
      if (x > SLACK && y > SLACK) faults.push(`"${a.text}" (${name(a.el)}) overlaps "${b.text}" (${name(b.el)})`)
    }
  return faults
}
