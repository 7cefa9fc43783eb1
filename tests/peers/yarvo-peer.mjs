// A task service for the client's tests, built on the public MCP SDK the way a real service would
// be: one Streamable HTTP transport per session, answers as plain JSON ("json") or as an event
// stream ("stream"), a bearer token, and 404 for a session it does not know (as after a restart).
//
//   node yarvo-peer.mjs <json|stream> <port, 0 for any>     token in YARVO_TOKEN
//
// Prints "listening <port>" once it accepts connections, and one line per tool call.

import http from 'node:http';
import { randomUUID } from 'node:crypto';
import { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { StreamableHTTPServerTransport } from '@modelcontextprotocol/sdk/server/streamableHttp.js';
import { isInitializeRequest } from '@modelcontextprotocol/sdk/types.js';
import { z } from 'zod';

const mode = process.argv[2] === 'stream' ? 'stream' : 'json';
const port = Number(process.argv[3] ?? 0);
const token = process.env.YARVO_TOKEN ?? '';

// The service's open tasks; a title holds U+2028 raw, as JSON.stringify writes it.
const tasks = new Map([
  ['t1', { title: 'Write the report', estimateMinutes: 90, done: false }],
  ['t2', { title: 'one\u2028two', done: false }],
]);

function agenda(date) {
  return {
    events: [{ id: 'e1', title: 'Stand-up', start: `${date}T09:00:00`, end: `${date}T09:15:00`, calendar: 'Work' }],
    tasks: [...tasks].filter(([, task]) => !task.done).map(([id, task]) => ({ id, ...task })),
  };
}

function makeServer() {
  const server = new McpServer({ name: 'yarvo-peer', version: '1' });
  server.registerTool('get_agenda', { description: 'The agenda of a day', inputSchema: { date: z.string() } },
    async ({ date }) => {
      console.log(`get_agenda ${date}`);
      return { content: [{ type: 'text', text: JSON.stringify(agenda(date)) }] };
    });
  server.registerTool('complete_task',
    { description: 'Marks a task done or open', inputSchema: { task_id: z.string(), completed: z.boolean().optional() } },
    async ({ task_id, completed }) => {
      console.log(`complete_task ${task_id} ${completed}`);
      const task = tasks.get(task_id);
      if (!task)
        return { isError: true, content: [{ type: 'text', text: `no task ${task_id}` }] };
      task.done = completed ?? true;
      return { content: [{ type: 'text', text: JSON.stringify({ ok: true }) }] };
    });
  return server;
}

const transports = new Map();

function refuse(res, status, message) {
  res.writeHead(status, { 'Content-Type': 'application/json' });
  res.end(JSON.stringify({ jsonrpc: '2.0', error: { code: -32000, message }, id: null }));
}

async function readBody(req) {
  const chunks = [];
  for await (const chunk of req)
    chunks.push(chunk);
  return JSON.parse(Buffer.concat(chunks).toString('utf8'));
}

const httpServer = http.createServer(async (req, res) => {
  try {
    if (req.url !== '/mcp' || req.method !== 'POST')
      return refuse(res, 404, 'Not found');
    if (req.headers.authorization !== `Bearer ${token}`)
      return refuse(res, 401, 'Unauthorized');
    const body = await readBody(req);
    const sessionId = req.headers['mcp-session-id'];
    let transport = sessionId ? transports.get(sessionId) : undefined;
    if (!transport) {
      if (sessionId)
        return refuse(res, 404, 'Session not found');
      if (!isInitializeRequest(body))
        return refuse(res, 400, 'No session');
      transport = new StreamableHTTPServerTransport({
        sessionIdGenerator: () => randomUUID(),
        enableJsonResponse: mode === 'json',
        onsessioninitialized: (id) => transports.set(id, transport),
      });
      await makeServer().connect(transport);
    }
    await transport.handleRequest(req, res, body);
  } catch (error) {
    console.error(error);
    if (!res.headersSent)
      refuse(res, 500, 'Internal error');
  }
});

httpServer.listen(port, '127.0.0.1', () => console.log(`listening ${httpServer.address().port}`));
